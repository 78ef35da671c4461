// The Outlook journal procedures called by an automation client: the entry's
// subject, type and link as Outlook's journal file holds them, the pointer
// reset at the end, and what a failing step leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/client_variables.h"
#include "actions/component_thread.h"
#include "actions/office_hosts.h"
#include "automation/registry.h"
#include "component_globals.h"
#include "platform/file_uri.h"
#include "platform/outlook/journal_file.h"

namespace tw::testing {
namespace {

using automation::MousePointer;
using automation::ObjectRef;
using automation::Variant;
using Names = std::vector<std::string>;

// The journal folder under home is not bound to an apartment: tests look at it after InApartment
// has returned. A test that loops over cases must therefore remove it itself, or the next case
// finds the entry of the one before.
class JournalTest : public ComponentThreadTest {
 protected:
  // A missing folder counts as no entries, because directory_iterator would throw on it and a
  // failed call may never create it. The result is sorted since the order of directory iteration
  // is unspecified.
  std::vector<std::filesystem::path> JournalFiles() const {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(home / "Journal")) return files;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Journal")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Calls `method` with `oex` as a client would, with the pointer showing
  // the hourglass as it does while a procedure works.
  Variant CallWithHourglass(const char* method, Variant oex) {
    // The hourglass is set before the transcript is cleared, so a mouse_pointer event seen
    // afterwards comes from the procedure and not from this set-up.
    ui->SetMousePointer(MousePointer::kHourglass);
    transcript().Clear();
    // The count is a running total, so its value is kept before the call. It is stored ahead of
    // anything that can raise, which lets DoEventsSinceCall work after a failed call too.
    events_before_ = ui->do_events_count();
    ClientVariables client;
    client.oex = std::move(oex);
    Globals().gDbName = "preset";
    return client.Call(NewAction(), method);
  }

  // Meaningful only after CallWithHourglass, which sets the starting count.
  int64_t DoEventsSinceCall() const { return ui->do_events_count() - events_before_; }

 private:
  int64_t events_before_ = 0;
};

// The flag `word` picks the host that saves the file. The file name alone is the expected subject,
// while the full path below scratch is the expected link.
struct DocumentCase {
  const char* method;
  bool word;
  std::filesystem::path relative_file;
  const char* type;
};

// The third case has spaces and non-ASCII letters in both folder and file name: the subject must
// keep them as they are, and the link must match what FileUri makes of them.
TEST_F(JournalTest, AnEntryForTheSavedDocumentLinksToItsFullPath) {
  const DocumentCase cases[] = {
      {"AddOutLookWorddata", true, "Offers/Quote.doc", "Microsoft Word"},
      {"AddOutLookExceldata", false, "Offers/Prices.xlsx", "Microsoft Excel"},
      {"AddOutLookWorddata", true, "Angebote 2024/Angebot für Müller.doc", "Microsoft Word"},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.relative_file.string());
    const std::filesystem::path file = scratch.path() / c.relative_file;
    // The host saves into this folder, so it is made first.
    std::filesystem::create_directories(file.parent_path());
    InApartment([&] {
      const OfficeHost host = c.word ? WordHost("Acme", file) : ExcelHost("Acme", file);
      const Variant result = CallWithHourglass(c.method, Variant(host.application));
      // The type is checked apart from the text, since an empty text alone would not show that the
      // result is a String.
      EXPECT_TRUE(result.IsString());
      EXPECT_EQ(result.ToString(), "");
      // The order matters: the entry is displayed first and the pointer is reset last.
      EXPECT_EQ(EventKinds(), (Names{"journal_entry", "mouse_pointer"}));
    });
    // The entry is read back from disk, so this checks what reached the journal file and not just
    // what the transcript says.
    const auto files = JournalFiles();
    ASSERT_EQ(files.size(), 1u);
    const platform::outlook::JournalFileContents entry = platform::outlook::ReadJournalFile(files[0]);
    EXPECT_EQ(entry.summary, c.relative_file.filename().string());
    EXPECT_EQ(entry.type, c.type);
    EXPECT_EQ(entry.attachment_uris, Names{platform::FileUri(file.string())});
    // Without this the next case would find two files and fail the size check.
    std::filesystem::remove_all(home / "Journal");
  }
}

TEST_F(JournalTest, TheProcedurePutsThePointerBackAndLetsMessagesRunOnce) {
  InApartment([&] {
    const OfficeHost host = WordHost("Acme", scratch.path() / "Quote.doc");
    CallWithHourglass("AddOutLookWorddata", Variant(host.application));
    EXPECT_EQ(ui->mouse_pointer(), MousePointer::kDefault);
    // One event means the procedure sets the pointer once, to the default, and never sets the
    // hourglass itself.
    const auto pointer = transcript().OfKind("mouse_pointer");
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0]->Find("pointer")->ToString(), "default");
    EXPECT_EQ(DoEventsSinceCall(), 1);
  });
}

TEST_F(JournalTest, AnEmptyEntryIgnoresWhateverOexHolds) {
  // Nothing, a plain string and Empty would each fail in a procedure that used oex as an
  // application. Here the three give the same blank entry.
  for (const Variant& oex : {Variant::Nothing(), Variant("not an application"), Variant()}) {
    InApartment([&] {
      EXPECT_EQ(CallWithHourglass("AddOutLookdata", oex).ToString(), "");
      EXPECT_EQ(EventKinds(), (Names{"journal_entry", "mouse_pointer"}));
      EXPECT_EQ(DoEventsSinceCall(), 1);
    });
    const auto files = JournalFiles();
    ASSERT_EQ(files.size(), 1u);
    const platform::outlook::JournalFileContents entry = platform::outlook::ReadJournalFile(files[0]);
    EXPECT_EQ(entry.summary, "");
    EXPECT_EQ(entry.type, "");
    EXPECT_TRUE(entry.attachment_uris.empty());
    std::filesystem::remove_all(home / "Journal");
  }
}

// The procedures check nothing: a workbook never saved is linked by the
// name Excel gives it.
TEST_F(JournalTest, AnUnsavedWorkbookIsLinkedByWhatFullNameGives) {
  // Subject and link are both "Book1": without a saved file there is no folder part to tell the
  // full name from the short one.
  InApartment([&] {
    const OfficeHost host = ExcelHost("Acme", std::nullopt);
    CallWithHourglass("AddOutLookExceldata", Variant(host.application));
    const auto entries = transcript().OfKind("journal_entry");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Find("subject")->ToString(), "Book1");
    EXPECT_EQ(entries[0]->Find("attachments")->ToString(), "Book1");
  });
}

// What a failing call is given as oex.
enum class Given { kExcelWithoutWorkbook, kWordWithoutDocument, kSavedWorkbook, kSavedDocument };

// `error` is the number the caller must receive, and `what` labels the case in a failure report.
struct FailingCase {
  const char* what;
  Given oex;
  bool outlook_installed;
  const char* method;
  int32_t error;
};

// A failing step ends the procedure with its error; the entry is never
// displayed and the pointer keeps the hourglass.
TEST_F(JournalTest, AFailingStepPassesItsErrorAndLeavesThePointer) {
  // Excel without a workbook gives the object-not-set error, while Word without a document raises
  // its own 4248. The last row shows that the empty entry, which ignores oex, still needs Outlook.
  const FailingCase cases[] = {
      {"Excel without a workbook", Given::kExcelWithoutWorkbook, true, "AddOutLookExceldata",
       automation::vberr::kObjectNotSet},
      {"Word without a document", Given::kWordWithoutDocument, true, "AddOutLookWorddata", 4248},
      {"Excel given for Word", Given::kSavedWorkbook, true, "AddOutLookWorddata", automation::vberr::kTypeMismatch},
      {"Word given for Excel", Given::kSavedDocument, true, "AddOutLookExceldata", automation::vberr::kTypeMismatch},
      {"Outlook not installed", Given::kSavedDocument, false, "AddOutLookWorddata",
       automation::vberr::kCannotCreateObject},
      {"Outlook not installed, empty entry", Given::kSavedDocument, false, "AddOutLookdata",
       automation::vberr::kCannotCreateObject},
  };
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.what);
    InApartment([&] {
      ObjectRef oex;
      switch (c.oex) {
        // CreateObject alone leaves the application without a workbook or document; ExcelHost and
        // WordHost would add one.
        case Given::kExcelWithoutWorkbook: oex = automation::CreateObject("Excel.Application"); break;
        case Given::kWordWithoutDocument: oex = automation::CreateObject("Word.Application"); break;
        case Given::kSavedWorkbook: oex = ExcelHost("Acme", scratch.path() / "Prices.xlsx").application; break;
        case Given::kSavedDocument: oex = WordHost("Acme", scratch.path() / "Quote.doc").application; break;
      }
      // Both rows that unregister Outlook stand at the end of the table, so no earlier row depends
      // on the class being registered again.
      if (!c.outlook_installed) automation::ClassRegistry::Instance().Unregister("Outlook.Application");
      const automation::AutomationError error = ErrorRaisedBy([&] { CallWithHourglass(c.method, Variant(oex)); });
      EXPECT_EQ(error.number(), c.error) << error.description();
      EXPECT_EQ(ui->mouse_pointer(), MousePointer::kHourglass);
      // The transcript was cleared inside the call, so an empty list rules out a displayed entry
      // as well as a pointer reset.
      EXPECT_EQ(EventKinds(), Names{});
      EXPECT_EQ(DoEventsSinceCall(), 0);
    });
    EXPECT_TRUE(JournalFiles().empty());
  }
}

}  // namespace
}  // namespace tw::testing
