// "Update into Sales/Opportunities": the quote lines below the pick list
// become sales of the tagged contact.
#include <gtest/gtest.h>

#include "act_procedures/contact_record_cases.h"
#include "act_procedures/procedure_home.h"
#include "automation/clock.h"
#include "automation/error.h"
#include "automation/vb_dates.h"

namespace tw::act::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The row that LayOutQuote seeds has ID 1000, so this filter returns just what a run added.
// Ordering by record_id lists those sales in the order of their quote rows.
constexpr const char* kNewSales =
    "SELECT contact_id, product_id, product, units, unit_price, amount FROM sales WHERE record_id > 1000 "
    "ORDER BY record_id";

// The four cells are Variants, not numbers, because the tests also put text, doubles and empty
// values into them. Cases that use only the row and the units build a line with Line().
struct QuoteLine {
  int row;
  Variant units;    // column C
  Variant product;  // column D
  Variant price;    // column L
  Variant amount;   // column M
};

// A quote form whose block of cells runs from row 1 down to `last_row`
// (column B holds the form's labels), with the given lines. Sales IDs of
// this run start above 1000.
void LayOutQuote(ProcedureHome& home, int last_row, const std::vector<QuoteLine>& lines) {
  // The seed sale belongs to contact 1. It stays out of queries that filter on `record_id > 1000`,
  // but the owner comparison in LinesThatAreNotSavedMoveNoOtherContactsSale does include it.
  home.Sql().Execute("INSERT INTO sales (record_id, contact_id) VALUES (1000, 1)");
  // The labels join the rows into one block even where a quote row is blank. A line placed beyond
  // last_row with an empty row between lies outside the block, and a last_row of 0 writes no
  // labels at all.
  for (int row = 1; row <= last_row; ++row) home.SetCell("B" + std::to_string(row), Variant("label"));
  for (const QuoteLine& line : lines) {
    const std::string row = std::to_string(line.row);
    home.SetCell("C" + row, line.units);
    home.SetCell("D" + row, line.product);
    home.SetCell("L" + row, line.price);
    home.SetCell("M" + row, line.amount);
  }
}

// The amount follows from the other two numbers, so the defaults give 2 units at 10.0 and an
// amount of 20.0. Pass distinct units when a test must tell the sales apart.
QuoteLine Line(int row, const char* product, int32_t units = 2, double price = 10.0) {
  return {row, Variant(units), Variant(product), Variant(price), Variant(price * units)};
}

TEST(SalesUpdate, AddsOneSalePerFilledLineWithItsProductNumbersAndStamps) {
  InFreshHome([](ProcedureHome& home) {
    // The stamps compared below are read from this fixed time. The override has to exist before
    // the run and live until the run is over.
    automation::ScopedClockOverride clock(automation::MakeDate(2026, 3, 14, 10, 30, 0));
    // Entry 50 is named with digits so that the numeric product cell of row 21, 1001.0, can be
    // found as the text "1001".
    home.Sql().Execute("INSERT INTO list_entries (record_id, list_id, name) VALUES (50, 1, '1001')");
    // Column B is labelled down to row 23, which keeps blank row 19 inside the block. Row 23 is
    // within reach too, but its product is empty, so it yields no sale.
    LayOutQuote(home, 23,
                {{18, Variant(int32_t{3}), Variant("widget b200"), Variant(89.0), Variant(267.0)},
                 // row 19 is blank: skipped, the run goes on
                 {20, Variant(1.0), Variant("Unlisted Thing"), Variant(10.0), Variant(10.0)},
                 {21, Variant("4"), Variant(1001.0), Variant("2.5"), Variant(10.0)},
                 // Two products carry this name: the first wins.
                 {22, Variant(1.0), Variant("WIDGET A100"), Variant(49.5), Variant(49.5)},
                 {23, Variant(), Variant(""), Variant(), Variant()}});
    EXPECT_EQ(home.Run("AddSalesdata", "Alice"), Variant(""));
    // A listed product brings its ID and the list's spelling, so "widget b200" is stored as
    // "Widget B200" with ID 2. An unlisted one leaves both fields empty yet still becomes a sale.
    // Numbers typed as text are converted: "4" is stored as 4 and "2.5" as 2.5.
    EXPECT_EQ(home.Query(kNewSales, 6), (Rows{{"1", "2", "Widget B200", "3", "89.0", "267.0"},
                                              {"1", "", "", "1", "10.0", "10.0"},
                                              {"1", "50", "1001", "4", "2.5", "10.0"},
                                              {"1", "1", "Widget A100", "1", "49.5", "49.5"}}));
    // DISTINCT folds the four sales into one row when they agree, so a single expected row proves
    // that they all carry the same probability and dates. The last two dates are stored without a
    // time.
    EXPECT_EQ(home.Query("SELECT DISTINCT probability, create_date, edit_date, quote_date, sale_date, close_date "
                         "FROM sales WHERE record_id > 1000",
                         6),
              (Rows{{"100", "2026-03-14 10:30:00", "2026-03-14 10:30:00", "2026-03-14 10:30:00", "2026-03-14",
                     "2026-03-14"}}));
    EXPECT_EQ(home.Events("act_associate").size(), 4u);
    EXPECT_TRUE(home.MessageBoxes().empty());
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
    EXPECT_EQ(home.ui().do_events_count(), 1);
  });
}

TEST(SalesUpdate, ReadsFromBelowThePickListUpToTheHeightOfTheBlockAroundD19) {
  const struct {
    const char* what;
    // Shifts the first row read: 18 + 0 gives row 18, and 18 + 6 gives row 24. A pick list of 5
    // products counts as 6 here.
    int16_t product_row_count;
    // Number of labelled rows. With 0 the block is just rows 19 to 21, so its height of 3 lies
    // below first row 18 and nothing is read, although the lines are filled.
    int block_rows;  // the block of cells around D19 starts at row 1
    std::vector<int> line_rows;
    Rows sold;  // the rows, told by their units
  } cases[] = {
      {"no pick list yet: from row 18", 0, 20, {17, 18, 20}, {{"18"}, {"20"}}},
      {"after a pick list of 5 products: from row 24", 6, 25, {18, 23, 24, 25}, {{"24"}, {"25"}}},
      {"the block's height is the last row read", 0, 19, {18, 19, 21}, {{"18"}, {"19"}}},
      {"a block shorter than the first row: nothing", 0, 0, {19, 20, 21}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c](ProcedureHome& home) {
      // This must be set before the run, which takes its first row from it.
      Globals().gProductRowCount = c.product_row_count;
      std::vector<QuoteLine> lines;
      // The row number doubles as the units, so a stored 24 can only have come from row 24.
      for (int row : c.line_rows) lines.push_back(Line(row, "Gadget Pro", row));
      LayOutQuote(home, c.block_rows, lines);
      home.Run("AddSalesdata", "alice");
      EXPECT_EQ(home.Query("SELECT units FROM sales WHERE record_id > 1000 ORDER BY record_id", 1), c.sold);
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    });
  }
}

TEST(SalesUpdate, ALineThatIsNotANumberStopsTheRunBeforeItsSaleIsStarted) {
  const struct {
    const char* cell;
    // Replaces the line at row 20. One cell in it cannot be converted while its other cells are
    // valid, so the message can only be about that cell.
    QuoteLine bad;
    // The cell's value as the message quotes it, with the complaint. 3.0e9 is a number but exceeds
    // the 32-bit maximum of 2147483647, so it is refused as a number of units. Column L and M
    // messages say just "not a number".
    std::string shown;
  } cases[] = {
      {"C20", {20, Variant("two"), Variant("Gadget Pro"), Variant(1.0), Variant(1.0)}, "\"two\", which is not a number of units"},
      {"C20", {20, Variant(3.0e9), Variant("Gadget Pro"), Variant(1.0), Variant(1.0)}, "\"3000000000\", which is not a number of units"},
      {"L20", {20, Variant(1.0), Variant("Gadget Pro"), Variant("n/a"), Variant(1.0)}, "\"n/a\", which is not a number"},
      {"M20", {20, Variant(1.0), Variant("Gadget Pro"), Variant(1.0), Variant("tbd")}, "\"tbd\", which is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    InFreshHome([&c](ProcedureHome& home) {
      // Rows 18 and 19 are valid and come first, and row 21 is valid and comes last. Two sales
      // therefore show both that earlier work is kept and that the run does not resume after row
      // 20.
      LayOutQuote(home, 21, {Line(18, "Gadget Pro"), Line(19, "Gadget Pro"), c.bad, Line(21, "Gadget Pro")});
      home.Run("AddSalesdata", "alice");
      EXPECT_EQ(home.CountOf("sales", "record_id > 1000"), 2);
      // Counting the added records as well as the saved ones shows that row 20's cells are checked
      // before a record is begun for it.
      EXPECT_EQ(home.Events("act_record_added").size(), 2u);
      EXPECT_EQ(home.MessageBoxes(),
                std::vector<std::string>{"Cell " + std::string(c.cell) + " holds " + c.shown +
                                         ". No sale was added for row 20 or the rows below it; the sales of the "
                                         "rows above it were added."});
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
      EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kDefault);
    });
  }
}

TEST(SalesUpdate, ARefusedLineIsNamedWithActsReasonAndTheNextLineFollows) {
  InFreshHome([](ProcedureHome& home) {
    // The trigger rejects exactly the line with 13 units, so the failure happens while saving,
    // after the cells have been read. Unlike an unreadable cell, it does not end the run.
    home.Sql().Execute(
        "CREATE TRIGGER no_thirteen BEFORE INSERT ON sales WHEN NEW.units = 13 "
        "BEGIN SELECT RAISE(ABORT, 'thirteen units are refused'); END");
    LayOutQuote(home, 20, {Line(18, "Gadget Pro"), Line(19, "Gadget Pro", 13), Line(20, "Gadget Pro")});
    home.Run("AddSalesdata", "alice");
    // The two rows are quote rows 18 and 20, both with the default 2 units. Row 19 is missing
    // between them.
    EXPECT_EQ(home.Query("SELECT units FROM sales WHERE record_id > 1000 ORDER BY record_id", 1),
              (Rows{{"2"}, {"2"}}));
    EXPECT_EQ(home.MessageBoxes(),
              std::vector<std::string>{"error! ACT! could not save the Sales record: thirteen units are refused\n"
                                       "Row 19 of the quote (Gadget Pro) was not recorded in ACT!."});
    const auto box = home.Events("message_box")[0];
    EXPECT_EQ(box->Find("buttons")->ToString(), "OK");
    EXPECT_EQ(box->Find("title")->ToString(), "");
    // Only the saved sales are tied to the contact.
    EXPECT_EQ(home.Events("act_associate").size(), 2u);
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
  });
}

// A line that was not saved leaves no sale current of its own: tying the
// set's current record to the contact would move another contact's sale.
TEST(SalesUpdate, LinesThatAreNotSavedMoveNoOtherContactsSale) {
  // No filter on the ID here: the sales that existed before the run are the ones that must keep
  // their contact.
  const char* const kSalesOwners = "SELECT record_id, contact_id FROM sales ORDER BY record_id";
  for (const RefusedSave& c : RefusedSaves("sales", "Sales")) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c, kSalesOwners](ProcedureHome& home) {
      tw::testing::ShortLockWait short_wait;
      LayOutQuote(home, 20, {Line(18, "Gadget Pro"), Line(20, "Widget A100")});
      // Taken before the failure is arranged, so that the comparison has an undisturbed starting
      // point.
      const Rows owners_before = home.Query(kSalesOwners, 2);
      {
        // What arrange returns is held until the inner block closes, so the failure lasts for the
        // whole run and is over before the owners are queried again.
        const auto lock = c.arrange(home);
        home.Run("AddSalesdata", "Jürgen");
      }
      EXPECT_EQ(home.Query(kSalesOwners, 2), owners_before);
      EXPECT_TRUE(home.Events("act_associate").empty());
      const auto prompts = home.MessageBoxes();
      // This has to be an ASSERT, since the loop below indexes both prompts.
      ASSERT_EQ(prompts.size(), 2u);
      const std::pair<int, const char*> lines[] = {{18, "Gadget Pro"}, {20, "Widget A100"}};
      for (size_t i = 0; i < 2; ++i) {
        // The reason comes first and the row and product last. Checking both ends ties each
        // refusal to its own line, in quote order.
        EXPECT_TRUE(prompts[i].starts_with("error! " + c.reason(home))) << prompts[i];
        EXPECT_TRUE(prompts[i].ends_with("\nRow " + std::to_string(lines[i].first) + " of the quote (" +
                                         lines[i].second + ") was not recorded in ACT!."))
            << prompts[i];
        EXPECT_EQ(prompts[i].find("record ID"), std::string::npos) << "no later step hides the reason";
      }
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    });
  }
}

TEST(SalesUpdate, NoMatchingContactAddsNoSaleAndSaysSo) {
  InFreshHome([](ProcedureHome& home) {
    LayOutQuote(home, 18, {Line(18, "Gadget Pro")});
    home.Run("AddSalesdata", "Acme Ltd");  // a company, not a contact's name
    EXPECT_EQ(home.CountOf("sales", "record_id > 1000"), 0);
    EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{NoContactMatchesMessage("Acme Ltd")});
    EXPECT_TRUE(home.Events("act_associate").empty());
    EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
  });
}

TEST(SalesUpdate, ASecondRunAddsTheSameSalesAgainForTheContactActShows) {
  InFreshHome([](ProcedureHome& home) {
    // With the tag "korvane" the sales go to the contact ACT! currently shows, here 7, instead of
    // one found by name.
    home.SetAppState("shown_contact_id", "7");
    LayOutQuote(home, 19, {Line(18, "Gadget Pro"), Line(19, "Spare Parts Kit")});
    home.Run("AddSalesdata", "korvane");
    home.Run("AddSalesdata", "korvane");
    // Nothing compares new lines with sales already stored, so two lines and two runs make four
    // sales.
    EXPECT_EQ(home.Query("SELECT contact_id, product FROM sales WHERE record_id > 1000 ORDER BY record_id", 2),
              (Rows{{"7", "Gadget Pro"}, {"7", "Spare Parts Kit"}, {"7", "Gadget Pro"}, {"7", "Spare Parts Kit"}}));
  });
}

TEST(SalesUpdate, FailedValidationOrAnExcelErrorAddsNothing) {
  InFreshHome(
      [](ProcedureHome& home) {
        LayOutQuote(home, 18, {Line(18, "Gadget Pro")});
        Globals().gActUser = "Chris Morgan";
        Globals().gActPassword = "wrong";
        home.Run("AddSalesdata", "alice");
        EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_EQ(home.CountOf("sales", "record_id > 1000"), 0);
        // No pointer event at all means that validation ends the run before the hourglass is set.
        EXPECT_TRUE(home.Events("mouse_pointer").empty());
      },
      platform::act::DemoUsers::kMultiUser);
  InFreshHome([](ProcedureHome& home) {
    LayOutQuote(home, 18, {Line(18, "Gadget Pro")});
    // Without an active workbook the run raises an error instead of showing a message.
    home.excel().CloseWorkbook(home.excel().active_workbook());
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("AddSalesdata", "alice"); });
    EXPECT_EQ(error.number(), automation::vberr::kObjectNotSet);
    EXPECT_EQ(home.CountOf("sales", "record_id > 1000"), 0);
    // The error leaves the procedure after the hourglass was set and before the pointer is put
    // back, so it is still set here.
    EXPECT_EQ(home.ui().mouse_pointer(), automation::MousePointer::kHourglass);
  });
}

// Cancelling ACT!'s busy message, or a contact ACT! shows without a name,
// leaves no text to search for: the lookup would match every contact.
TEST(SalesUpdate, AnEmptySearchTextNamesNoContact) {
  for (const EmptySearchText& c : EmptySearchTexts()) {
    SCOPED_TRACE(c.what);
    InFreshHome([&c](ProcedureHome& home) {
      LayOutQuote(home, 18, {Line(18, "Gadget Pro")});
      c.arrange(home);
      home.Run("AddSalesdata", "link");
      EXPECT_EQ(home.CountOf("sales", "record_id > 1000"), 0);
      EXPECT_TRUE(home.Events("act_associate").empty());
      // Some arrangements make ACT! show messages of their own first. The "no contact" message is
      // expected after those, and its second argument is the empty text that was searched for.
      std::vector<std::string> boxes = c.boxes_before;
      boxes.push_back(NoContactMatchesMessage("link", ""));
      EXPECT_EQ(home.MessageBoxes(), boxes);
      EXPECT_EQ(home.StatusTexts(), std::vector<std::string>{"Ready"});
    });
  }
}

}  // namespace
}  // namespace tw::act::testing
