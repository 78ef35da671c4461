/*
 * Checks that displaying an Outlook journal entry writes an iCalendar file into the Journal folder
 * and records it in the transcript. The fixture registers Outlook with a home inside a scratch
 * folder and fixes the clock, so file names and start times can be compared exactly. Tests create
 * an item, set its properties, add link attachments and call Display, then read the files back
 * with ReadJournalFile or as raw text. Two further tests call the file name and URI functions
 * directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/registry.h"
#include "automation/unicode.h"
#include "automation/vb_dates.h"
#include "platform/file_uri.h"
#include "platform/outlook/outlook_stand_in.h"
#include "support/scratch_folder.h"

namespace tw::platform::outlook {
namespace {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Variant;
using testing::ErrorRaisedBy;
using testing::ReadBytes;
using testing::ScratchFolder;

// Searches subfolders too, so a file written in an unexpected place is still counted. The result
// is sorted because directory iteration has no defined order and the tests index into it.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// iCalendar text with its folded lines joined again.
std::string Unfolded(std::string text) {
  // A fold is CRLF followed by one space, so three characters go each time: "ATT\r\n ACH" becomes
  // "ATTACH".
  for (size_t fold; (fold = text.find("\r\n ")) != std::string::npos;) text.erase(fold, 3);
  return text;
}

class OutlookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transcript belongs to the apartment and not to the fixture, so events from an earlier
    // test in the same process would otherwise be counted here.
    automation::Apartment::Current().transcript().Clear();
    Register(StandInSettings{folder_.path() / "home", false});
  }

  // The component's steps for a saved document: CreateItem(4), Subject,
  // Type, Attachments.Add(FullName, 4), Display.
  ObjectRef DisplayEntry(std::string_view subject, std::string_view type, std::string_view attachment) {
    // Returns the item after its first Display, so a caller can display it again or look at its
    // attachments.
    ObjectRef outlook = automation::CreateObject("Outlook.Application");
    ObjectRef item = CallObject(outlook, "CreateItem", {Variant(int32_t{4})});
    automation::Put(item, "Subject", Variant(subject));
    automation::Put(item, "Type", Variant(type));
    Call(CallObject(item, "Attachments"), "Add", {Variant(attachment), Variant(int32_t{4})});
    Call(item, "Display");
    return item;
  }

  // The fixture doesn't create this folder; displaying an entry does.
  std::filesystem::path journal() const { return folder_.path() / "home" / "Journal"; }

  ScratchFolder folder_;
  // Held as a member, the override covers the whole test. It is the source of the 20261217-101530
  // prefix in the expected file names.
  automation::ScopedClockOverride clock_{automation::MakeDate(2026, 12, 17, 10, 15, 30)};
};

TEST_F(OutlookTest, DisplayWritesOneJournalFileThatLibicalReadsBack) {
  // The literal is split after \x9C because a hex escape takes in all the hex digits that follow,
  // and the "b" of "berblick" would be read as one of them.
  const std::string document = "/srv/Offers 2026/\xC3\x9C" "berblick f\xC3\xBCr Acme.doc";  // Ü, ü
  ObjectRef item = DisplayEntry("\xC3\x9C" "berblick f\xC3\xBCr Acme.doc", "Microsoft Word", document);
  EXPECT_EQ(Call(CallObject(item, "Attachments"), "Count"), Variant(int32_t{1}));

  const auto files = FilesIn(journal());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string(), "20261217-101530-\xC3\x9C" "berblick f\xC3\xBCr Acme.doc.ics");
  // The URI encodes the UTF-8 bytes one by one: Ü is C3 9C and becomes %C3%9C, and a space becomes
  // %20. The slashes stay.
  const std::string uri = "file:///srv/Offers%202026/%C3%9Cberblick%20f%C3%BCr%20Acme.doc";

  const JournalFileContents contents = ReadJournalFile(files[0]);
  EXPECT_EQ(contents.summary, "\xC3\x9C" "berblick f\xC3\xBCr Acme.doc");
  EXPECT_EQ(contents.type, "Microsoft Word");
  EXPECT_EQ(contents.categories, "Microsoft Word");
  EXPECT_EQ(contents.attachment_uris, std::vector<std::string>{uri});
  EXPECT_EQ(contents.start, (automation::DateTimeParts{2026, 12, 17, 10, 15, 30}));
  EXPECT_FALSE(contents.uid.empty());

  // The raw text is checked as well as the parsed contents, since a reader could accept line ends
  // or property forms that other programs don't. Unfolding comes first so that a fold inside a
  // line can't hide a match.
  const std::string text = Unfolded(ReadBytes(files[0]));
  EXPECT_NE(text.find("BEGIN:VJOURNAL\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nATTACH:" + uri + "\r\n"), std::string::npos) << text;
  // The time carries no trailing Z, which in iCalendar makes it a local time and not UTC.
  EXPECT_NE(text.find("DTSTART:20261217T101530\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DTSTAMP:"), std::string::npos);

  const auto events = automation::Apartment::Current().transcript().OfKind("journal_entry");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(*events[0]->Find("type"), Variant("Microsoft Word"));
  // The transcript keeps the path as it was passed in, while the file holds the encoded URI.
  EXPECT_EQ(*events[0]->Find("attachments"), Variant(document));
  EXPECT_EQ(*events[0]->Find("file"), Variant(files[0].string()));
}

// The clock stands still, so three displays want the same file name; the second and third get -2
// and -3 in place of overwriting the first.
TEST_F(OutlookTest, EveryDisplayWritesAFileOfItsOwnWithItsOwnUid) {
  ObjectRef item = DisplayEntry("Quote.doc", "Microsoft Word", "/srv/Quote.doc");
  Call(item, "Display");
  DisplayEntry("Quote.doc", "Microsoft Word", "/srv/Quote.doc");

  const auto files = FilesIn(journal());  // no temporary file is left behind
  ASSERT_EQ(files.size(), 3u);
  // The numbered files sort first because "-" comes before "." in byte order.
  EXPECT_EQ(files[0].filename(), "20261217-101530-Quote.doc-2.ics");
  EXPECT_EQ(files[1].filename(), "20261217-101530-Quote.doc-3.ics");
  EXPECT_EQ(files[2].filename(), "20261217-101530-Quote.doc.ics");
  std::vector<std::string> uids;
  for (const auto& file : files) uids.push_back(ReadJournalFile(file).uid);
  std::sort(uids.begin(), uids.end());
  // std::unique only drops equal neighbours, which is why the uids are sorted first. It returns
  // the end only when no two are equal.
  EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
}

TEST_F(OutlookTest, SubjectNeverChoosesWhereTheFileGoes) {
  for (const char* subject : {"../../escaped", "a/../../b", "..", "/", "..\\..\\x", "C:\\Windows\\evil",
                              "line\nbreak\ttab", "\x01\x7F"}) {
    DisplayEntry(subject, "Microsoft Excel", "/srv/Book1.xls");
  }
  // The search starts at the scratch folder and not at the journal, so a file that climbed out by
  // "../.." is counted and then fails the parent check.
  const auto files = FilesIn(folder_.path());
  ASSERT_EQ(files.size(), 8u);
  for (const auto& file : files) {
    EXPECT_EQ(file.parent_path(), journal()) << file;
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(file.filename().string().rfind("20261217-101530", 0), 0u) << file;
    EXPECT_EQ(file.filename().string().find(".."), std::string::npos) << file;
  }
}

// Separators and other special characters become underscores, runs of dots shrink to one, and dots
// and blanks at either end go. When nothing remains, as with "../..", the dash goes too. The limit
// of 60 isn't counted in whole characters: 59 letters and one character outside the BMP make 60,
// yet that last one is dropped.
TEST(JournalFileStem, MakesTheSubjectSafeAndShort) {
  const double now = automation::MakeDate(2026, 1, 2, 3, 4, 5);
  struct Case {
    std::string subject;
    std::string stem;
  } cases[] = {
      {"Quote.doc", "20260102-030405-Quote.doc"},
      {"", "20260102-030405"},
      {"../..", "20260102-030405"},
      {"a/b\\c:d*e?f\"g<h>i|j", "20260102-030405-a_b_c_d_e_f_g_h_i_j"},
      {"  ...hidden...  ", "20260102-030405-hidden"},
      {"x....y", "20260102-030405-x.y"},
      {"tab\there\r\n", "20260102-030405-tab_here"},
      {std::string(100, 'a'), "20260102-030405-" + std::string(60, 'a')},
      // A letter outside the BMP at the limit is dropped whole, not split.
      {std::string(59, 'a') + "\xF0\x9D\x90\x80", "20260102-030405-" + std::string(59, 'a')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JournalFileStem(now, c.subject), c.stem) << c.subject;
  }
}

// Besides the encoding, the cases fix how a path's shape is carried over: ".." is resolved, a
// drive letter follows three slashes with its colon kept, and the server of a network path becomes
// the host of the URI.
TEST(FileUri, EncodesEverythingButUnreservedCharactersAndSeparators) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/srv/Quote.doc", "file:///srv/Quote.doc"},
      {"/srv/a b/#1%;?.doc", "file:///srv/a%20b/%231%25%3B%3F.doc"},
      {"/srv/\xC3\xA9t\xC3\xA9.doc", "file:///srv/%C3%A9t%C3%A9.doc"},
      {"/srv/x/../y.doc", "file:///srv/y.doc"},
      {"C:\\Offers\\Quote.doc", "file:///C:/Offers/Quote.doc"},
      {"\\\\server\\share\\Q 1.doc", "file://server/share/Q%201.doc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileUri(c.path), c.uri) << c.path;
  }
}

TEST_F(OutlookTest, OnlyJournalEntriesAndLinksAreMade) {
  ObjectRef outlook = automation::CreateObject("Outlook.Application");
  EXPECT_EQ(ErrorRaisedBy([&] { Call(outlook, "CreateItem", {Variant(int32_t{0})}); }).number(),
            automation::vberr::kInvalidProcedureCall);
  ObjectRef attachments = CallObject(CallObject(outlook, "CreateItem", {Variant(int32_t{4})}), "Attachments");
  // The attachment type must be given and must be 4; leaving it out is refused just as another
  // type is.
  for (Variant type : {Variant(int32_t{1}), Variant::Missing()}) {
    EXPECT_EQ(ErrorRaisedBy([&] { Call(attachments, "Add", {Variant("/srv/a.doc"), type}); }).number(),
              automation::vberr::kInvalidProcedureCall);
  }
  EXPECT_EQ(ErrorRaisedBy([&] { Call(attachments, "Add", {Variant(""), Variant(int32_t{4})}); }).number(),
            automation::vberr::kInvalidProcedureCall);
  // None of the refused calls may leave a half-made attachment behind.
  EXPECT_EQ(Call(attachments, "Count"), Variant(int32_t{0}));
}

TEST_F(OutlookTest, AnEmptyEntryIsWrittenWithoutTypeOrAttachment) {
  ObjectRef item = CallObject(automation::CreateObject("Outlook.Application"), "CreateItem", {Variant(int32_t{4})});
  Call(item, "Display");
  const auto files = FilesIn(journal());
  ASSERT_EQ(files.size(), 1u);
  // With an empty subject the name is the time alone, without a trailing dash.
  EXPECT_EQ(files[0].filename(), "20261217-101530.ics");
  const JournalFileContents contents = ReadJournalFile(files[0]);
  EXPECT_EQ(contents.summary, "");
  EXPECT_EQ(contents.type, "");
  EXPECT_TRUE(contents.attachment_uris.empty());
}

TEST_F(OutlookTest, AJournalFolderThatCannotBeMadeRaises75AndRecordsNothing) {
  // Registering hasn't created the home folder, so a plain file can take its name. The Journal
  // folder can't be made beneath a file, and Display must fail before it records anything.
  testing::WriteBytes(folder_.path() / "home", "a file where the home should be");
  ObjectRef item = CallObject(automation::CreateObject("Outlook.Application"), "CreateItem", {Variant(int32_t{4})});
  EXPECT_EQ(ErrorRaisedBy([&] { Call(item, "Display"); }).number(), automation::vberr::kPathFileAccess);
  EXPECT_TRUE(automation::Apartment::Current().transcript().OfKind("journal_entry").empty());
}

}  // namespace
}  // namespace tw::platform::outlook
