// The tagwright command as a newcomer uses it: init a home, then recognize.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "command_runner.h"

namespace {

using Result = tw::testing::CommandResult;
std::string Quote(const std::string& text) { return tw::testing::ShellQuote(text); }

using TagwrightCommand = tw::testing::TagwrightRunner;

TEST_F(TagwrightCommand, InitThenRecognizePrintsTagsInCommitOrder) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "home" / "Lists" / "AccountsTagKV.xml"));
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "home" / "Lists" / "OdbcSmartTagKV.xml"));

  Result result = Run("--home " + Home() + " recognize " + Quote("Korvane: ACME and Müller"));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "1\t7\tKorvane\n10\t4\tACME\n19\t6\tMüller\n");
}

TEST_F(TagwrightCommand, GlobalOptionsMayFollowTheCommandAndTextMayComeFromInput) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  Result result = Run("recognize --json --home " + Home(), "a link to acme");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  auto tags = nlohmann::json::parse(result.out);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0], (nlohmann::json{{"position", 3}, {"length", 4}, {"type", "my-company-com#brisklet"},
                                      {"text", "link"}}));
  EXPECT_EQ(tags[1]["position"], 11);
  EXPECT_EQ(tags[1]["text"], "acme");
}

TEST_F(TagwrightCommand, InitKeepsListsAUserHasEdited) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  const auto list = scratch_.path() / "home" / "Lists" / "AccountsTagKV.xml";
  std::filesystem::resize_file(list, 10);
  EXPECT_EQ(Run("init --home " + Home()).exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(list), 10u);
  EXPECT_EQ(Run("init --force --home " + Home()).exit_code, 0);
  EXPECT_GT(std::filesystem::file_size(list), 10u);
}

TEST_F(TagwrightCommand, MissingListsFailWithAClearErrorAndNonZeroExit) {
  Result result = Run("recognize --home " + Home() + " text");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("AccountsTagKV.xml"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("tagwright init"), std::string::npos) << result.err;
}

TEST_F(TagwrightCommand, MenuIsWhatOfficeIsOffered) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  Result result = Run("menu --json --home " + Home());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto menu = nlohmann::json::parse(result.out);
  EXPECT_EQ(menu["caption"], "Korvane For Tessera");
  EXPECT_EQ(menu["verb_count"], 1);
  ASSERT_EQ(menu["verbs"].size(), 1u);
  EXPECT_EQ(menu["verbs"][0]["caption"], "Link to Contact");
  EXPECT_EQ(menu["verbs"][0]["name"], "ACT!ONE");
}

TEST_F(TagwrightCommand, HelpAndUsageErrors) {
  EXPECT_EQ(Run("--help").exit_code, 0);
  Result help = Run("recognize --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("UTF-16"), std::string::npos);
  EXPECT_NE(Run("no-such-command").exit_code, 0);
}

}  // namespace
