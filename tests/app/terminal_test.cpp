// tagwright at a terminal: dialogs and message boxes are drawn on the
// terminal, never into standard output, so `--json ... > out.json` keeps a
// clean document while the person answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command_runner.h"
#include "terminal_session.h"

namespace tw::testing {
namespace {

using nlohmann::json;

class AtATerminal : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }

  std::filesystem::path Output() const { return scratch_.path() / "out.json"; }

  // The document written to standard output; a failure when it is not one.
  json Document() const {
    const std::string text = ReadBytes(Output());
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) ADD_FAILURE() << "standard output is not one JSON document:\n" << text;
    return parsed;
  }

  static size_t Count(const json& document, const std::string& kind) {
    size_t count = 0;
    for (const json& event : document.value("events", json::array())) count += event["kind"] == kind;
    return count;
  }
};

TEST_F(AtATerminal, AMessageBoxIsAnsweredOnTheTerminalAndTheJsonStaysClean) {
  TerminalSession person("--json --home " + Home() + " invoke 1 --app excel --text Acme", Output());
  ASSERT_TRUE(person.started());
  ASSERT_TRUE(person.WaitFor("Please Save WorkBook Before Proceding !")) << person.screen();
  ASSERT_TRUE(person.WaitFor("Press Enter")) << person.screen();
  person.Type("\n");
  EXPECT_EQ(person.Finish(), 3) << person.screen();
  const json document = Document();
  EXPECT_EQ(Count(document, "message_box"), 1u) << document;
}

TEST_F(AtATerminal, TheDateRangeDialogNamesItsPickersAndTheReportLandsInTheJson) {
  TerminalSession person("--json --home " + Home() + " call GetSalesdata --text Acme", Output());
  ASSERT_TRUE(person.started());
  ASSERT_TRUE(person.WaitFor("=== Date Range ===")) << person.screen();
  ASSERT_TRUE(person.WaitFor("End: [DTPicker2]")) << person.screen();
  ASSERT_TRUE(person.WaitFor("Start: [DTPicker1]")) << person.screen();
  person.Type("DTPicker1 = 1/1/2000\n");
  ASSERT_TRUE(person.WaitFor("Start: [DTPicker1] 1/1/2000")) << person.screen();
  person.Type("DTPicker2 = 12/31/2099\n");
  ASSERT_TRUE(person.WaitFor("End: [DTPicker2] 12/31/2099")) << person.screen();
  person.Type("click OK\n");
  EXPECT_EQ(person.Finish(), 0) << person.screen();
  const json document = Document();
  EXPECT_EQ(Count(document, "form"), 1u) << document;
  EXPECT_EQ(Count(document, "workbook_saved"), 1u) << document;
}

TEST_F(AtATerminal, RecognizeWithoutTextSaysHowToEndTheInput) {
  TerminalSession person("--home " + Home() + " recognize", Output());
  ASSERT_TRUE(person.started());
  ASSERT_TRUE(person.WaitFor("Ctrl-D")) << person.screen();
  person.Type("a note for acme ltd\n\x04");
  EXPECT_EQ(person.Finish(), 0) << person.screen();
  EXPECT_EQ(ReadBytes(Output()), "12\t8\tacme ltd\n12\t8\tacme ltd\n");
  // Text from a pipe or file needs no such word.
  const CommandResult piped = Run("--home " + Home() + " recognize", "acme ltd");
  EXPECT_EQ(piped.err, "");
}

// A report's status texts are one line, drawn over in place on the
// terminal and erased at the end; the transcript keeps every text.
TEST_F(AtATerminal, AReportShowsItsProgressOnOneLine) {
  TerminalSession person("--json --home " + Home() + " call GetSalesdata --text link --all-dates", Output());
  ASSERT_TRUE(person.started());
  EXPECT_EQ(person.Finish(), 0) << person.screen();
  const std::string& screen = person.screen();
  EXPECT_NE(screen.find("\r\x1b[KWorking "), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\nWorking"), std::string::npos) << screen;  // never a line of its own
  EXPECT_TRUE(screen.ends_with("\r\x1b[K")) << screen;
  EXPECT_GT(Count(Document(), "status_bar"), 1u);

  const CommandResult piped = Run("--json --home " + Home() + " call GetSalesdata --text link --all-dates --force");
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.err.find("Working"), std::string::npos) << piped.err;
}

}  // namespace
}  // namespace tw::testing
