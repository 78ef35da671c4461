// Every file the stand-ins save, under the faults a user's machine meets: a
// full disk, a process killed mid-write, a competing writer and a link
// planted at the file's name. The file at the target is always whole.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/outlook/journal_file.h"
#include "platform/scripting/file_system_object.h"
#include "platform/word/word_application.h"
#include "support/failing_file_system.h"
#include "support/scratch_folder.h"
#include "support/writer_faults.h"

namespace tw::platform {
namespace {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Variant;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Enough rows that the file cannot fit where the disk-full drill leaves
// room for a few kilobytes, with values that do not compress away.
constexpr int kRows = 3000;

// The text depends on the row alone, so the writers and the checks of whole files agree on it
// without sharing data: row 1 gives "row 1 value 7919" and row 3000 "row 3000 value 56289".
std::string RowText(int row) { return "row " + std::to_string(row) + " value " + std::to_string(row * 7919 % 100003); }

// SaveAs gets nothing but the path, so the extension of `target` is all that sets the .xlsx case
// apart from the .csv case.
void SaveWorkbook(const std::filesystem::path& target) {
  auto excel = excel::Application::Create(target.parent_path());
  const ObjectRef book = CallObject(CallObject(ObjectRef(excel), "Workbooks"), "Add");
  automation::SafeArray cells(kRows, 2);
  for (int row = 1; row <= kRows; ++row) {
    cells.at(row, 1) = Variant(RowText(row));
    // The product is an int: 3000 * 104729 is 314187000, which fits, but from row 20506 on it
    // would overflow. The CSV check repeats this formula for the last row, so change both
    // together.
    cells.at(row, 2) = Variant(row * 104729 % 1000003);
  }
  const ObjectRef range =
      CallObject(CallObject(book, "ActiveSheet"), "Range", {Variant("A1:B" + std::to_string(kRows))});
  automation::Put(range, "Value", automation::MakeArray(std::move(cells)));
  Call(book, "SaveAs", {Variant(target.string())});
}

void SaveDocument(const std::filesystem::path& target) {
  auto word = word::Application::Create();
  std::string text;
  // "\r" goes between paragraphs and not after the last, so the text holds exactly kRows
  // paragraphs.
  for (int row = 1; row <= kRows; ++row) text += (row > 1 ? "\r" : "") + RowText(row);
  const ObjectRef document = word->AddDocument(text);
  Call(document, "SaveAs", {Variant(target.string())});
}

void WriteTextStream(const std::filesystem::path& target) {
  auto fso = std::make_shared<scripting::FileSystemObject>();
  const ObjectRef stream = fso->CreateTextFile(target, true);
  // Rows go out one call at a time, so a fault can surface in any of these calls or in Close.
  for (int row = 1; row <= kRows; ++row) Call(stream, "WriteLine", {Variant(RowText(row))});
  Call(stream, "Close");
}

bool EndsWith(const std::string& bytes, std::string_view end) { return bytes.ends_with(end); }

// `write` has to throw AutomationError when saving fails, and `file_name` has to carry the
// extension that selects the format.
struct Writer {
  const char* name;
  const char* file_name;
  testing::WriteAt write;
  // Looks at both the start and the end of the bytes, since a file cut short still has a good
  // start.
  std::function<bool(const std::string&)> whole;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

std::vector<Writer> Writers() {
  // The CSV must end with "row 3000 value 56289,186058" and a line break. The zip check expects
  // the 22-byte end record to be the very last thing, so it holds only for a package without an
  // archive comment.
  return {
      {"ExcelXlsx", "report.xlsx", SaveWorkbook,
       [](const std::string& bytes) {
         // A zip package ends with its end-of-central-directory record.
         return bytes.starts_with("PK\x03\x04") && bytes.size() > 22 &&
                bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
       }},
      {"ExcelCsv", "report.csv", SaveWorkbook,
       [](const std::string& bytes) { return bytes.starts_with(RowText(1) + ",") && EndsWith(bytes, RowText(kRows) + "," +
                                                 std::to_string(kRows * 104729 % 1000003) + "\r\n"); }},
      {"WordHtml", "quote.html", SaveDocument,
       [](const std::string& bytes) { return bytes.starts_with("<!DOCTYPE html>") && EndsWith(bytes, "</html>\n"); }},
      {"WordText", "quote.txt", SaveDocument,
       [](const std::string& bytes) { return bytes.starts_with("row 1 ") && EndsWith(bytes, RowText(kRows) + "\n"); }},
      {"ScriptingTextStream", "list.xml", WriteTextStream,
       [](const std::string& bytes) { return bytes.starts_with("row 1 ") && EndsWith(bytes, RowText(kRows) + "\r\n"); }},
  };
}

// The transcript outlives a single test, so it is emptied on both sides: no test sees earlier
// entries or leaves its own behind.
class WriterFaults : public ::testing::TestWithParam<Writer> {
 protected:
  WriterFaults() { automation::Apartment::Current().transcript().Clear(); }
  ~WriterFaults() override { automation::Apartment::Current().transcript().Clear(); }
};

TEST_P(WriterFaults, AWriteThatFailsAtAnyByteKeepsTheOldFileAndLeavesNothingElse) {
  const Writer& writer = GetParam();
  // These capacities fail the first byte, the second, and two points further in. A row's text has
  // at least 13 characters, so 3000 rows of plain text exceed 39000 bytes and cannot fit in 20000.
  for (size_t capacity : {size_t{0}, size_t{1}, size_t{4096}, size_t{20000}}) {
    // A fresh folder for each capacity keeps leftovers of one round out of the listing of the
    // next.
    ScratchFolder folder;
    const auto target = folder.path() / writer.file_name;
    WriteBytes(target, "the old file");
    auto full = testing::FailingFileSystem::FullAfter(capacity);
    {
      // The failing file system is in force only within this block; the old file is set up before
      // it and read back after it.
      testing::ScopedFileSystem scoped(full);
      EXPECT_THROW(writer.write(target), automation::AutomationError) << "full after " << capacity;
    }
    EXPECT_EQ(ReadBytes(target), "the old file") << "full after " << capacity;
    // Comparing the whole listing also catches a temporary file left beside the target.
    EXPECT_EQ(testing::NamesIn(folder.path()), std::vector<std::string>{writer.file_name});
  }
}

TEST_P(WriterFaults, AFullTmpfsKeepsTheOldFile) {
  testing::ExpectWholeOnFullDisk(GetParam().write, GetParam().file_name, "the old file");
}

TEST_P(WriterFaults, AKilledWriteKeepsTheOldFile) {
  testing::ExpectWholeWhenKilled(GetParam().write, GetParam().file_name, "the old file");
}

TEST_P(WriterFaults, ACompetingWriterNeverLeavesAPartFile) {
  // With two writers the surviving file is judged by its content, so this drill takes the check
  // instead of an old text.
  testing::ExpectWholeWithCompetingWriter(GetParam().write, GetParam().file_name, GetParam().whole);
}

TEST_P(WriterFaults, ALinkPlantedAtTheNameIsReplacedNotWrittenThrough) {
  const Writer& writer = GetParam();
  ScratchFolder folder;
  const auto outside = folder.path() / "not-ours";
  WriteBytes(outside, "someone else's file");
  const auto target = folder.path() / writer.file_name;
  std::filesystem::create_symlink(outside, target);

  writer.write(target);

  EXPECT_EQ(ReadBytes(outside), "someone else's file");
  // ReadBytes would follow a link, so the content check below cannot by itself tell a new file
  // from a link still in place.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_TRUE(writer.whole(ReadBytes(target)));
}

// The generator's result becomes part of the test name, so each Writer::name must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaults, ::testing::ValuesIn(Writers()),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

// A journal entry never replaces a file; a failed one leaves none.
TEST(JournalFileFaults, AFailedWriteLeavesNoEntryAndNoTemporary) {
  ScratchFolder folder;
  outlook::JournalEntry entry;
  entry.subject = "Quote.doc";
  auto full = testing::FailingFileSystem::FullAfter(10);
  {
    testing::ScopedFileSystem scoped(full);
    EXPECT_THROW(outlook::WriteJournalFile(folder.path(), entry, 46000.5), automation::AutomationError);
  }
  // The folder started empty, so this one check covers both a partial entry and a temporary.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace tw::platform
