// "Associate Quote to Contact": the active workbook as a note/history item
// of the tagged contact.
#include <gtest/gtest.h>

#include "act_procedures/contact_record_cases.h"
#include "act_procedures/procedure_home.h"
#include "automation/error.h"

namespace tw::act::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs AddNotesHistorydata late-bound through the action object, then checks the notes table, the
// message boxes, the status bar and the mouse pointer. Each test calls SaveQuote first: it gives
// the active workbook a file and puts a marker note at ID 1000, which this query relies on to
// leave out both the demo's notes and the marker. The outcomes covered are a saved note, no
// matching contact, a save that is refused, a failed validation and an Excel error.
constexpr const char* kNewNotes =
    "SELECT note_type, regarding, attachment, contact_id FROM notes WHERE record_id > 1000 ORDER BY record_id";

// A saved quote workbook, and note IDs from 1001 on so the new items are
// easy to tell from the demo's.
std::string SaveQuote(ProcedureHome& home) {
  home.Sql().Execute("INSERT INTO notes (record_id, contact_id, note_type) VALUES (1000, 1, 100)");
  const std::filesystem::path file = home.home() / "Quotes" / "Q-1001.xlsx";
  std::filesystem::create_directories(file.parent_path());
  // Saving gives the workbook the name and full path that the new note is later expected to carry.
  home.excel().active_workbook()->SaveAs(file);
  return file.string();
}

TEST(QuoteToContact, RecordsTheWorkbookAsAnAttachmentOfTheContact) {
  InFreshHome([](ProcedureHome& home) {
    const std::string path = SaveQuote(home);
    EXPECT_EQ(home.Run("AddNotesHistorydata", "Jürgen"), Variant(""));
    // One row: the file name alone becomes the regarding text, the full path the attachment, and 3
    // is the ID of the contact matched by the tag.
    EXPECT_EQ(home.Query(kNewNotes, 4), (Rows{{"101", "Q-1001.xlsx", path, "3"}}));
    EXPECT_TRUE(home.MessageBoxes().empty());
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
    // Two changes, to the hourglass and back to the default, so the pointer is not touched again
    // in between.
    EXPECT_EQ(home.Events("mouse_pointer").size(), 2u);
    EXPECT_EQ(home.ui().do_events_count(), 1);
  });
}

TEST(QuoteToContact, TiesTheItemToTheFirstMatchOrToTheContactActShows) {
  InFreshHome([](ProcedureHome& home) {
    SaveQuote(home);
    // Contact 5 is on show for all three runs, yet only "Link" may use it; the other two tags must
    // still be looked up by name.
    home.SetAppState("shown_contact_id", "5");
    home.Run("AddNotesHistorydata", "MARCUS");
    home.Run("AddNotesHistorydata", "Link");
    home.Run("AddNotesHistorydata", "b");  // Bob Fenwick, then Ben Taylor: one item, for Bob
    const Rows rows = home.Query("SELECT contact_id FROM notes WHERE record_id > 1000 ORDER BY record_id", 1);
    // Rows come in the order of the runs: 12 by name in capitals, 5 from the contact shown, 2 as
    // the first of several matches. A fourth row would mean that "b" was recorded for more than
    // one contact.
    EXPECT_EQ(rows, (Rows{{"12"}, {"5"}, {"2"}}));
    EXPECT_TRUE(home.MessageBoxes().empty());
  });
}

TEST(QuoteToContact, NoMatchingContactAddsNothingAndSaysSo) {
  InFreshHome([](ProcedureHome& home) {
    SaveQuote(home);
    home.Run("AddNotesHistorydata", "Nobody Known");
    EXPECT_TRUE(home.Query(kNewNotes, 4).empty());
    EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{NoContactMatchesMessage("Nobody Known")});
    EXPECT_TRUE(home.Events("act_record_added").empty());
    // Finding nobody is a normal ending: the status text and the pointer finish as they do after a
    // successful save.
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

// The reason ACT! gives for refusing the save is what the user sees; no
// later step replaces it with one of its own.
TEST(QuoteToContact, ARefusedSaveShowsWhyAndEndsNormally) {
  // The body runs on another thread but may hold the case by reference, because InFreshHome joins
  // that thread before the loop moves on.
  for (const RefusedSave& c : RefusedSaves("notes", "NOTEHISTORY")) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c](ProcedureHome& home) {
      tw::testing::ShortLockWait short_wait;
      // Must come before the refusal is arranged: SaveQuote inserts a note itself, which the
      // trigger or the held lock would refuse as well.
      SaveQuote(home);
      {
        // Held only for this block, so the write lock is released before the checks below. The
        // trigger case returns a null pointer here and its trigger stays in the database, where it
        // stops inserts but not the query.
        const auto lock = c.arrange(home);
        home.Run("AddNotesHistorydata", "alice");
      }
      // Comparing the whole list also fails if a second box follows the refusal.
      EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"error! " + c.reason(home)});
      EXPECT_TRUE(home.Query(kNewNotes, 4).empty());
      const auto box = home.Events("message_box")[0];
      EXPECT_EQ(box->Find("buttons")->ToString(), "OK");
      EXPECT_EQ(box->Find("title")->ToString(), "");
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    });
  }
}

// Cancelling ACT!'s busy message, or a contact ACT! shows without a name,
// leaves no text to search for: the lookup would match every contact.
TEST(QuoteToContact, AnEmptySearchTextNamesNoContact) {
  for (const EmptySearchText& c : EmptySearchTexts()) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c](ProcedureHome& home) {
      SaveQuote(home);
      c.arrange(home);
      home.Run("AddNotesHistorydata", "Korvane");
      EXPECT_TRUE(home.Query(kNewNotes, 4).empty());
      // Boxes must appear in this order: the cancelled busy case expects its waiting message and
      // then the no-match message, the nameless contact only the latter.
      std::vector<std::string> boxes = c.boxes_before;
      // Passing a non-null second argument is what makes the expected message include the
      // "searched for" part, since the search text is not the tag's.
      boxes.push_back(NoContactMatchesMessage("Korvane", ""));
      EXPECT_EQ(home.MessageBoxes(), boxes);
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    });
  }
}

TEST(QuoteToContact, FailedValidationTouchesNothing) {
  InFreshHome(
      [](ProcedureHome& home) {
        SaveQuote(home);
        Globals().gActUser = "Dana Whitfield";
        Globals().gActPassword = "Morgan-Demo-1";
        home.Run("AddNotesHistorydata", "alice");
        EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_TRUE(home.Query(kNewNotes, 4).empty());
        // No pointer event and no status text at all: validation comes before both, so a failure
        // there leaves nothing to restore.
        EXPECT_TRUE(home.Events("mouse_pointer").empty());
        EXPECT_TRUE(home.StatusTexts().empty());
      },
      platform::act::DemoUsers::kMultiUser);
}

TEST(QuoteToContact, AnExcelErrorEndsTheRunWithTheHourglassAndNothingSaved) {
  InFreshHome([](ProcedureHome& home) {
    SaveQuote(home);
    // Closed only after SaveQuote, which needs an active workbook to save.
    home.excel().CloseWorkbook(home.excel().active_workbook());  // ActiveWorkbook is Nothing
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("AddNotesHistorydata", "alice"); });
    EXPECT_EQ(error.number(), automation::vberr::kObjectNotSet);
    EXPECT_TRUE(home.Query(kNewNotes, 4).empty());
    // The hourglass is set before the workbook is read, and the error leaves the procedure ahead
    // of the steps that reset the pointer and write "Ready".
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kHourglass);
    EXPECT_TRUE(home.StatusTexts().empty());
  });
}

}  // namespace
}  // namespace tw::act::testing
