// The tagwright command as a newcomer uses it: init a home, then recognize.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/scratch_folder.h"

namespace {

using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;

struct Result {
  int exit_code;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class TagwrightCommand : public ::testing::Test {
 protected:
  Result Run(const std::string& arguments, const std::string& input = "") {
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    const std::filesystem::path program = std::filesystem::path(bin ? bin : "bin") / "tagwright";
    const auto out = scratch_.path() / "out.txt", err = scratch_.path() / "err.txt", in = scratch_.path() / "in.txt";
    std::ofstream(in) << input;
    const std::string command = "env -u TAGWRIGHT_HOME " + Quote(program.string()) + " " + arguments + " <" +
                                Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  }
  std::string Home() const { return Quote((scratch_.path() / "home").string()); }

  ScratchFolder scratch_;
};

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
