// tagwright call for the reports, as a script runs it on the demo home: the
// date range given on the command line, the report saved as a workbook or
// an HTML document, and the mistakes it refuses.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "command_runner.h"

namespace {

using Result = tw::testing::CommandResult;
using tw::testing::ReadBytes;
using tw::testing::ShellQuote;

// The events of one kind in a --json transcript.
std::vector<nlohmann::json> EventsOf(const nlohmann::json& transcript, const std::string& kind) {
  std::vector<nlohmann::json> found;
  for (const auto& event : transcript["events"]) {
    if (event["kind"] == kind) found.push_back(event);
  }
  return found;
}

class ReportCommandTest : public tw::testing::TagwrightRunner {
 protected:
  ReportCommandTest() { EXPECT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }

  // Runs a call with --json in the demo home; the transcript on success.
  nlohmann::json Call(const std::string& arguments) {
    const Result result = Run("call " + arguments + " --json --home " + Home());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.exit_code == 0 ? nlohmann::json::parse(result.out) : nlohmann::json::object();
  }
};

TEST_F(ReportCommandTest, AllDatesAnswersTheDialogAndSavesTheSheetAsAWorkbook) {
  const nlohmann::json transcript = Call("GetSalesdata --text acme --all-dates");
  const auto forms = EventsOf(transcript, "form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["name"], "Dialog");
  EXPECT_EQ(forms[0]["Check1"], 1);
  ASSERT_EQ(EventsOf(transcript, "sheet_renamed").size(), 1u);
  EXPECT_EQ(EventsOf(transcript, "sheet_renamed")[0]["new_name"], "Sales (1) For acme");
  const auto saved = (HomePath() / "Output" / "GetSalesdata.xlsx").string();
  EXPECT_EQ(transcript["saved"], saved);
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(ReadBytes(saved).substr(0, 2), "PK") << "an .xlsx file is a zip archive";
}

// init --demo --records N makes a database of that size for trying the
// reports; every one of its N sales is reported for every contact.
TEST_F(ReportCommandTest, RecordsMakesADemoDatabaseOfThatManySales) {
  ASSERT_EQ(Run("init --demo --records 25 --force --home " + Home()).exit_code, 0);
  const nlohmann::json transcript = Call("GetSalesdata --text link --all-dates");
  const auto written = EventsOf(transcript, "cells_written");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back()["rows"], 27) << "the report block: an empty row, the header and 25 sales";
  EXPECT_EQ(Run("init --records 25 --home " + Home()).exit_code, 2) << "--records needs --demo";
  EXPECT_EQ(Run("init --demo --records 0 --force --home " + Home()).exit_code, 2);
}

TEST_F(ReportCommandTest, FromAndToLimitTheWordTableSavedAsHtml) {
  const auto output = scratch_.path() / "report.html";
  const nlohmann::json transcript =
      Call("GetSalesdataWord --text acme --from 3/1/2020 --to 2023-12-31 --output " + ShellQuote(output.string()));
  const auto forms = EventsOf(transcript, "form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]["DTPicker1"], "3/1/2020");
  EXPECT_EQ(forms[0]["DTPicker2"], "12/31/2023");
  ASSERT_EQ(EventsOf(transcript, "word_table_added").size(), 1u);
  const std::string html = ReadBytes(output);
  // Acme Widgets Inc bought a Widget B200 in 2021 and a Gadget Pro in 2024.
  EXPECT_NE(html.find("Widget B200"), std::string::npos);
  EXPECT_EQ(html.find("Gadget Pro"), std::string::npos);
}

TEST_F(ReportCommandTest, ACancelledDialogFromAnAnswerFileEndsTheReportWithoutOutput) {
  const auto answers = scratch_.path() / "answers.json";
  std::ofstream(answers) << R"({"forms": [{"form": "Dialog", "steps": [["click", "CancelButton"]]}]})";
  const nlohmann::json transcript = Call("GetNotesHistorydata --text acme --answers " + ShellQuote(answers.string()));
  EXPECT_EQ(EventsOf(transcript, "form").size(), 1u);
  EXPECT_TRUE(EventsOf(transcript, "sheet_added").empty());
  EXPECT_TRUE(EventsOf(transcript, "act_open").empty());
}

TEST_F(ReportCommandTest, RefusesRangesThatDoNotMakeSenseAndAsksNobodyWhenNoneIsGiven) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"GetSalesdata --text acme --from 3/1/2026", "--from and --to go together"},
      {"GetSalesdata --text acme --from 3/1/2026 --to someday", "--to takes a date"},
      {"GetSalesdata --text acme --all-dates --from 3/1/2026 --to 3/2/2026", "excludes"},
      {"GetContactdata --text acme --all-dates", "are for the reports"},
      // Without a range and without a person to ask, the run fails naming the dialog.
      {"GetActivitydata --text acme", "Dialog (\"Date Range\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(std::string("call ") + c.arguments + " --home " + Home());
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace

namespace {

// A range the wrong way round is run as given (an empty report), with a
// warning; days in the right order, or one day, give none.
TEST_F(ReportCommandTest, AReversedRangeWarns) {
  const struct {
    const char* range;
    bool warns;
  } cases[] = {
      {"--from 12/31/2023 --to 2020-03-01", true},
      {"--from 3/1/2020 --to 12/31/2023", false},
      {"--from 3/1/2020 --to 2020-03-01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const Result result =
        Run("call GetSalesdata --text acme --force --json --home " + Home() + " " + std::string(c.range));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err.find("comes after --to") != std::string::npos, c.warns) << result.err;
  }
}

TEST_F(ReportCommandTest, AnOutputFileThatExistsIsReplacedOnlyWithForce) {
  const auto output = scratch_.path() / "mine.xlsx";
  std::filesystem::create_directories(output.parent_path());
  tw::testing::WriteBytes(output, "the user's workbook");

  const Result refused = Run("call GetSalesdata --text acme --all-dates --output " + ShellQuote(output.string()) +
                             " --home " + Home());
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(output), "the user's workbook");

  const Result forced = Run("call GetSalesdata --text acme --all-dates --force --output " + ShellQuote(output.string()) +
                            " --home " + Home());
  EXPECT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_EQ(ReadBytes(output).substr(0, 2), "PK");
}

}  // namespace
