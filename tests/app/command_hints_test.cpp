// What the command tells a person to do next, and what it shows after a
// call, followed literally: the hints name commands that work, and `call`
// shows the by-reference values as the method left them.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "command_runner.h"

namespace {

using tw::testing::CommandResult;
using HintsFollowed = tw::testing::TagwrightRunner;

// The rest of the line that starts with `prefix`, or "" when none does.
std::string LineAfter(const std::string& output, const std::string& prefix) {
  const size_t at = output.find(prefix);
  if (at == std::string::npos) return {};
  const size_t start = at + prefix.size();
  return output.substr(start, output.find('\n', start) - start);
}

// The tagged texts of recognize's output, each once.
std::set<std::string> TaggedTexts(const std::string& output) {
  std::set<std::string> texts;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) texts.insert(line.substr(line.rfind('\t') + 1));
  return texts;
}

TEST_F(HintsFollowed, InitsSampleTextIsMarkedByTheListItWrote) {
  for (const char* init : {"init", "init --demo"}) {
    SCOPED_TRACE(init);
    std::filesystem::remove_all(HomePath());
    const CommandResult made = Run(std::string(init) + " --home " + Home());
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string hint = LineAfter(made.out, "Try: tagwright ");
    ASSERT_FALSE(hint.empty()) << made.out;
    const CommandResult tried = Run(hint);
    ASSERT_EQ(tried.exit_code, 0) << tried.err;
    // Both accounts the sample text names are tagged, not only one.
    EXPECT_EQ(TaggedTexts(tried.out).size(), 2u) << hint << "\n" << tried.out;
  }
}

TEST_F(HintsFollowed, PromoteWithoutGeneratedListsNamesACommandThatMakesThem) {
  ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0);
  const CommandResult before = Run("lists promote --yes --home " + Home());
  const std::string generate = "tagwright --home " + HomePath().string() + " call ExportRegCode";
  ASSERT_NE(before.out.find(generate), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("invoke 2"), std::string::npos) << before.out;

  ASSERT_EQ(Run(generate.substr(std::string("tagwright ").size())).exit_code, 0);
  const CommandResult after = Run("lists promote --yes --home " + Home());
  EXPECT_EQ(after.out.find("missing"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("promoted AccountsTagZM.xml"), std::string::npos) << after.out;
}

TEST_F(HintsFollowed, CallShowsTheByReferenceValuesAfterTheResult) {
  ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0);
  const CommandResult called =
      Run("--home " + Home() + " call GetWebdata --app excel --arg text=Acme --arg VerbID=7 --arg XML=");
  ASSERT_EQ(called.exit_code, 0) << called.err;
  EXPECT_NE(called.out.find("\nresult: \"\"\n"), std::string::npos) << called.out;
  const std::string arguments = LineAfter(called.out, "\narguments: ");
  // Texts in quotes, so that "" and an Empty value differ; the database
  // the home's list names; the application and property bag left out.
  EXPECT_EQ(arguments, "VerbID=7 ApplicationName=\"\" text=\"Acme\" XML=\"\" dbName=\"" +
                           (HomePath() / "Database" / "Demo.dbf").string() + "\"")
      << called.out;

  const CommandResult without_parameters = Run("--home " + Home() + " call ExportACTCode");
  EXPECT_EQ(without_parameters.out.find("arguments:"), std::string::npos) << without_parameters.out;
}

}  // namespace
