// "Contact Details": the tagged contact's fields in the form cells of the
// active sheet.
#include <gtest/gtest.h>

#include <functional>

#include "act_procedures/procedure_home.h"
#include "automation/error.h"

namespace tw::act::testing {
namespace {

using automation::MsgBoxResult;

// In this order the cells hold company, address, city, state, postal code and phone; the expected
// lists in the tests follow it.
constexpr const char* kFormCells[] = {"D13", "D14", "D15", "F15", "H15", "D16"};

// The form cells as text; an empty cell reads "".
std::vector<std::string> FormCells(ProcedureHome& home) {
  std::vector<std::string> values;
  for (const char* cell : kFormCells) values.push_back(home.Cell(cell).ToString());
  return values;
}

// Contacts of the test's own, whose names begin with "Zed".
void AddZedContacts(ProcedureHome& home) {
  // The first contact lacks only the middle address line and the second has no address at all,
  // which gives the two joins tested below. Both contact names match the search text "zed", and
  // record 102 is the one written last.
  home.Sql().Execute(
      "INSERT INTO contacts (record_id, company, contact, address1, address2, address3, city, state, zip, phone) "
      "VALUES (101, 'Zed First', 'Zed One', 'Street 1', NULL, 'Quarter 1', 'Town 1', 'S1', 'Z1', 'P1'),"
      "       (102, 'Zed Second', 'Zed Two', NULL, NULL, NULL, 'Town 2', 'S2', 'Z2', 'P2')");
}

TEST(ContactDetails, WritesTheContactsFieldsIntoTheSixCellsAndNothingElse) {
  InFreshHome([](ProcedureHome& home) {
    // The tag differs from the stored name in case and still finds the contact. The six events
    // counted below show that no cell outside the form was written.
    EXPECT_EQ(home.Run("GetContactdata", "ALICE walker"), Variant(""));
    EXPECT_EQ(FormCells(home), (std::vector<std::string>{"Acme Ltd", "12 Harbour Road Unit 4 Temple Quay", "Bristol",
                                                          "", "BS1 5TT", "+44 117 496 0123"}));
    EXPECT_EQ(home.Events("cells_written").size(), 6u);
    EXPECT_EQ(home.StatusTexts(), (std::vector<std::string>{"Working Please Wait", "Ready"}));
    auto pointers = home.Events("mouse_pointer");
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0]->Find("pointer")->ToString(), "hourglass");
    EXPECT_EQ(pointers[1]->Find("pointer")->ToString(), "default");
    EXPECT_TRUE(home.MessageBoxes().empty());
    EXPECT_GE(home.ui().do_events_count(), 2);
  });
}

TEST(ContactDetails, JoinsTheAddressLinesWithOneBlankEachWhateverIsEmpty) {
  InFreshHome([](ProcedureHome& home) {
    AddZedContacts(home);
    const struct {
      const char* tag;
      // Three lines are joined by two blanks even when some are NULL. "Street 1", nothing and
      // "Quarter 1" give two blanks in the middle, and a contact without any address gives just
      // the two blanks, not an empty cell.
      const char* address;
    } cases[] = {{"Zed One", "Street 1  Quarter 1"}, {"Zed Two", "  "}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tag);
      home.Run("GetContactdata", c.tag);
      EXPECT_EQ(home.Cell("D14"), Variant(c.address));
    }
  });
}

TEST(ContactDetails, SeveralMatchesLeaveTheLastContactsValues) {
  InFreshHome([](ProcedureHome& home) {
    AddZedContacts(home);
    home.Run("GetContactdata", "zed");
    EXPECT_EQ(FormCells(home), (std::vector<std::string>{"Zed Second", "  ", "Town 2", "S2", "Z2", "P2"}));
    // Two contacts times six cells: the first is written out in full and then overwritten by the
    // second.
    EXPECT_EQ(home.Events("cells_written").size(), 12u);
  });
}

// A person who switches sheets while the run yields between contacts.
class SheetSwitchingUi : public automation::ScriptedUserInterface {
 public:
  explicit SheetSwitchingUi(platform::excel::Application& excel) : excel_(excel) {}
  void DoEvents() override {
    // The base class still does its own work for the yield; this override only adds the switch of
    // sheets.
    ScriptedUserInterface::DoEvents();
    // The first yield follows the status text, the second the first contact.
    if (++yields_ == 2) excel_.active_workbook()->sheets()[1]->Activate();
  }

 private:
  platform::excel::Application& excel_;
  int yields_ = 0;
};

TEST(ContactDetails, EachWriteGoesToTheSheetActiveAtThatMoment) {
  InFreshHome([](ProcedureHome& home) {
    AddZedContacts(home);
    // Taken before the run, because home.sheet() and home.Cell() follow the active sheet, which is
    // Sheet2 afterwards.
    auto& first_sheet = home.sheet();
    // Replaces the home's own user interface for this run. It keeps a reference to the home's
    // Excel object, so it must not be used once that home is gone.
    automation::Apartment::Current().SetUserInterface(std::make_shared<SheetSwitchingUi>(home.excel()));
    home.Run("GetContactdata", "zed");
    EXPECT_EQ(ProcedureHome::CellOf(first_sheet, "D13"), Variant("Zed First"));
    EXPECT_EQ(home.sheet().name(), "Sheet2");
    EXPECT_EQ(home.Cell("D13"), Variant("Zed Second"));
  });
}

TEST(ContactDetails, TheBuiltInTermsInAnyCaseStandForTheContactActShows) {
  // Each term gets a fresh home, so a value left in D13 by the previous term cannot make the next
  // one pass.
  for (const char* tag : {"link", "LINK", "Korvane"}) {
    SCOPED_TRACE(tag);
    InFreshHome([tag](ProcedureHome& home) {
      home.SetAppState("shown_contact_id", "3");
      home.Run("GetContactdata", tag);
      EXPECT_EQ(home.Cell("D13"), Variant("Müller & Söhne GmbH"));
      EXPECT_EQ(home.Cell("D15"), Variant("München"));
    });
  }
}

// Cancelling ACT!'s busy message, or a contact ACT! shows without a name,
// leaves no text to search for: the lookup would match every contact, and
// the last of them would fill the form.
TEST(ContactDetails, AnEmptySearchTextWritesNothing) {
  const struct {
    const char* what;
    std::function<void(ProcedureHome&)> arrange;
    std::vector<std::string> boxes;
  } cases[] = {
      {"busy message cancelled",
       [](ProcedureHome& home) {
         home.SetAppState("busy", "1");
         home.ui().QueueAnswer(MsgBoxResult::kCancel);
       },
       {"ACT! application is waiting"}},
      {"the contact shown has no name",
       [](ProcedureHome& home) {
         home.Sql().Execute("UPDATE contacts SET contact = NULL WHERE record_id = 7");
         home.SetAppState("shown_contact_id", "7");
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c](ProcedureHome& home) {
      c.arrange(home);
      home.Run("GetContactdata", "link");
      // Cancelling leaves the one busy message in the list, while a contact without a name shows
      // no box at all. The run still ends normally in both cases, with "Ready" and the default
      // pointer.
      EXPECT_EQ(home.MessageBoxes(), c.boxes);
      EXPECT_TRUE(home.Events("cells_written").empty());
      EXPECT_EQ(home.StatusTexts(), (std::vector<std::string>{"Working Please Wait", "Ready"}));
      EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
    });
  }
}

TEST(ContactDetails, NoMatchWritesNothingAndEndsWithReady) {
  InFreshHome([](ProcedureHome& home) {
    // Ending without a match is no error: the status text and the pointer are put back just as
    // after a successful run.
    home.Run("GetContactdata", "nobody of that name");
    EXPECT_TRUE(home.Events("cells_written").empty());
    EXPECT_EQ(home.StatusTexts(), (std::vector<std::string>{"Working Please Wait", "Ready"}));
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
  });
}

TEST(ContactDetails, FailedValidationLeavesTheWorkingTextAndThePointer) {
  InFreshHome(
      [](ProcedureHome& home) {
        Globals().gActUser = "Chris Morgan";
        Globals().gActPassword = "wrong";
        home.Run("GetContactdata", "alice");
        EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_TRUE(home.Events("cells_written").empty());
        // Validation comes after the status text but before the hourglass, so a failure here
        // leaves "Working Please Wait" standing and the pointer never touched.
        EXPECT_TRUE(home.Events("mouse_pointer").empty());
        EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Working Please Wait"});
      },
      platform::act::DemoUsers::kMultiUser);
}

TEST(ContactDetails, AnExcelOrActErrorEndsTheRunWhereItHappens) {
  InFreshHome([](ProcedureHome& home) {
    home.excel().CloseWorkbook(home.excel().active_workbook());  // ActiveSheet is Nothing
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("GetContactdata", "alice"); });
    EXPECT_EQ(error.number(), automation::vberr::kObjectNotSet);
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Working Please Wait"});
    // The error comes with the first access to the sheet, after the hourglass was set. Nothing
    // restores the pointer or the status text on the way out.
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kHourglass);
  });
  InFreshHome([](ProcedureHome& home) {
    // Here opening the database fails, which happens before any cell is written, and the error
    // again reaches the caller with the working text still showing.
    Globals().gDbName = (home.home() / "Database" / "Missing.dbf").string();
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("GetContactdata", "alice"); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Working Please Wait"});
    EXPECT_TRUE(home.Events("cells_written").empty());
  });
}

}  // namespace
}  // namespace tw::act::testing
