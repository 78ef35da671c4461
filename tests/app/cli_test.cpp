// The tagwright command as a newcomer uses it: init a home, then recognize.
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "command_runner.h"

namespace {

using Result = tw::testing::CommandResult;
using tw::testing::ShellQuote;

using TagwrightCommand = tw::testing::TagwrightRunner;

TEST_F(TagwrightCommand, InitThenRecognizePrintsTagsInCommitOrder) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "home" / "Lists" / "AccountsTagKV.xml"));
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "home" / "Lists" / "OdbcSmartTagKV.xml"));

  Result result = Run("--home " + Home() + " recognize " + ShellQuote("Korvane: ACME and Müller"));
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

// Editors start UTF-8 files with a byte order mark; it is no part of the
// text and must not move the positions.
TEST_F(TagwrightCommand, AByteOrderMarkOnTheInputIsDropped) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  Result result = Run("--home " + Home() + " recognize", "\xEF\xBB\xBF" "acme and link");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "10\t4\tlink\n1\t4\tacme\n");
}

// AddressSanitizer's shadow memory makes the command's peak meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define TAGWRIGHT_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGWRIGHT_TEST_UNDER_ASAN 1
#endif
#endif

// Every tag goes out as it is committed: a text full of matches needs
// memory in proportion to the text, not to a transcript of every tag.
TEST_F(TagwrightCommand, ATextFullOfMatchesStreamsItsTags) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
#ifdef TAGWRIGHT_TEST_UNDER_ASAN
  constexpr int kRepeats = 50000;  // the stream alone; the peak is not measured
#else
  constexpr int kRepeats = 250000;  // 1.25 MB of text, 250,000 tags
#endif
  std::string text;
  text.reserve(5 * kRepeats);
  for (int i = 0; i < kRepeats; ++i) text += "link ";
  Result result = Run("--home " + Home() + " recognize --json", text);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto tags = nlohmann::json::parse(result.out);
  ASSERT_EQ(tags.size(), static_cast<size_t>(kRepeats));
  EXPECT_EQ(tags.back()["position"], 5 * (kRepeats - 1) + 1);
  EXPECT_EQ(tags.back()["text"], "link");
#ifndef TAGWRIGHT_TEST_UNDER_ASAN
  // The largest child this test started was the command. It needs some
  // 35 MB; holding every tag as JSON before printing took over 150 MB.
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss, 80 * 1024) << "kilobytes at most";
#endif
}

// A list file that is a FIFO or a device would make the reader wait for
// ever; it is refused with its name.
TEST_F(TagwrightCommand, AListFileThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
  const auto list = HomePath() / "Lists" / "AccountsTagKV.xml";
  std::filesystem::remove(list);
  ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
  Result result = Run("--home " + Home() + " recognize acme");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find(list.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("FIFO"), std::string::npos) << result.err;

  std::filesystem::remove(list);
  std::filesystem::create_symlink("/dev/zero", list);
  result = Run("--home " + Home() + " recognize acme");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("a device"), std::string::npos) << result.err;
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
  // The advice names the home given, so it can be followed as it is.
  EXPECT_NE(result.err.find("tagwright --home " + HomePath().string() + " init"), std::string::npos) << result.err;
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

TEST_F(TagwrightCommand, HelpShowsTheProgramNameTheCommandAndTheExitStatuses) {
  Result help = Run("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: tagwright [OPTIONS]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("2 usage error"), std::string::npos) << help.out;
  help = Run("recognize --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("tagwright recognize"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("UTF-16"), std::string::npos);
}

TEST_F(TagwrightCommand, VersionPrintsTheNameAndTheProjectVersion) {
  Result result = Run("--version");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, std::string("tagwright ") + TAGWRIGHT_VERSION + "\n");
}

// Scripts tell a wrong command line (2) from a failed run (1); CLI11's own
// codes for the kinds of parse error never reach them.
TEST_F(TagwrightCommand, ExitStatusSaysSuccessFailureOrUsageError) {
  struct Case {
    const char* arguments;
    int status;
    const char* on_stderr;
  };
  const Case cases[] = {
      {"init --home HOME", 0, ""},
      {"recognize --home HOME/none acme", 1, "AccountsTagKV.xml"},  // a home without lists
      {"", 2, "subcommand"},
      {"no-such-command", 2, "subcommand"},
      {"--no-such-option menu", 2, "--no-such-option"},
      {"menu --home", 2, "--home"},
      {"invoke --text acme", 2, "verb"},
      {"invoke 1", 2, "--text"},
      {"invoke 0 --text acme --home HOME", 2, "from 1 to 9"},
      {"invoke 10 --text acme --home HOME", 2, "from 1 to 9"},
      {"invoke -1 --text acme --home HOME", 2, "from 1 to 9"},
      {"invoke x --text acme --home HOME", 2, "from 1 to 9"},
      {"lists", 2, "subcommand"},
      {"lists set-database", 2, "database"},
  };
  for (const Case& c : cases) {
    std::string arguments = c.arguments;
    if (const auto at = arguments.find("HOME"); at != std::string::npos) arguments.replace(at, 4, Home());
    const Result result = Run(arguments);
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << result.err;
    EXPECT_NE(result.err.find(c.on_stderr), std::string::npos) << result.err;
    if (c.status == 2) {
      EXPECT_EQ(result.out, "");
    }
  }
}

}  // namespace
