// tagwright lists promote and tagwright import under the faults a user's
// machine meets: promotes at the same time, a read-only Lists folder, links
// planted beside the lists, and the leftovers of a killed run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "command_runner.h"
#include "recognition/list_files.h"

namespace tw::testing {
namespace {

// A process id that no process has: a child that has ended and been reaped.
std::string EndedProcessId() {
  // The wait matters: a child that has ended but was not waited for still holds its process id.
  const pid_t child = ::fork();
  // _exit leaves at once, so the child neither runs the test program's exit handlers nor writes
  // out its copy of buffered output a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// Makes `path` look untouched for an hour, as a killed run's leftover is.
void MakeOld(const std::filesystem::path& path) {
  // Setting the time has to be the last step. Writing to a file, or adding an entry to a folder,
  // brings its time up to date again.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each test starts with the lists in use from init and a newly written pair waiting beside them.
// The tests then promote under some disturbance and check both the contents of the lists and the
// names left in the folder.
class ListsFiles : public TagwrightRunner {
 protected:
  void SetUp() override {
    ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
    // Writes the new lists directly, without the log-on dialog that normally leads to them. Their
    // contents are unlike those made by init, so a promote that did nothing would show when the
    // files are compared.
    recognition::WriteListFile(recognition::AccountListWrittenPath(HomePath()),
                               std::vector<recognition::AccountRow>{{"NEWCO", "New Company"}});
    recognition::WriteListFile(recognition::DatabaseListWrittenPath(HomePath()), "C:\\new.dbf");
  }
  std::filesystem::path Lists() const { return HomePath() / "Lists"; }
  // Without TAGWRIGHT_BIN the program is looked for in bin below the current folder, so the tests
  // then depend on where they are started.
  std::filesystem::path Program() const {
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    return std::filesystem::path(bin ? bin : "bin") / "tagwright";
  }
  // A complete shell command, for the tests that need the program inside a larger script and so
  // cannot use Run.
  std::string Promote() const { return ShellQuote(Program().string()) + " --home " + Home() + " lists promote --yes"; }
  // Lists/ holds only the four lists and what `extra` names.
  void ExpectOnlyListsIn(std::vector<std::string> extra = {}) const {
    std::vector<std::string> names = {"AccountsTagKV.xml", "AccountsTagZM.xml", "OdbcSmartTagKV.xml",
                                      "OdbcSmartTagZM.xml"};
    names.insert(names.end(), extra.begin(), extra.end());
    // Both lists of names are sorted because a folder is read in no particular order. Comparing
    // them whole catches a missing list as well as a stray file, and names that begin with a dot
    // are included.
    std::sort(names.begin(), names.end());
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Lists())) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
  }
};

TEST_F(ListsFiles, PromotesAtTheSameTimeAllSucceed) {
  constexpr int kPairs = 12;
  const auto codes = scratch_.path() / "codes";
  // Two promotes run in the background and each appends its exit status as a line. The closing
  // wait holds the shell until both are done, so no promote of one round overlaps the next.
  const std::string pair = "(" + Promote() + " >/dev/null 2>&1; echo $? >>" + ShellQuote(codes.string()) + ") & (" +
                           Promote() + " >/dev/null 2>&1; echo $? >>" + ShellQuote(codes.string()) + ") & wait";
  // wait itself gives 0 whatever the promotes returned, so this only says that the shell ran.
  // Their own statuses are in the codes file.
  for (int i = 0; i < kPairs; ++i) ASSERT_EQ(std::system(pair.c_str()), 0);

  std::string expected;
  // 12 pairs make 24 lines of 0. The order in which the two append does not matter, as all
  // expected lines are alike.
  for (int i = 0; i < 2 * kPairs; ++i) expected += "0\n";
  EXPECT_EQ(ReadBytes(codes), expected);
  EXPECT_EQ(ReadBytes(Lists() / "AccountsTagKV.xml"), ReadBytes(Lists() / "AccountsTagZM.xml"));
  ExpectOnlyListsIn();
}

TEST_F(ListsFiles, AReadOnlyListsFolderReportsTheRealFailureAndLeavesNothing) {
  const std::string before = ReadBytes(Lists() / "AccountsTagKV.xml");
  CommandResult result;
  if (::geteuid() == 0) {
    // Permissions do not stop root: a read-only mount does.
    const std::string lists = ShellQuote(Lists().string());
    // The folder is mounted onto itself so that this one mount can be made read-only without
    // touching the rest of the file system. unshare -m gives the script its own mount table, so
    // the mount vanishes when it ends. exec puts the promote in the shell's place and makes its
    // exit status the script's.
    const std::string script = "mount --bind " + lists + " " + lists + " && mount -o remount,bind,ro " + lists +
                               " " + lists + " && exec " + Promote();
    const auto err = scratch_.path() / "err.txt";
    const int status = std::system(("unshare -m sh -c " + ShellQuote(script) + " >/dev/null 2>" +
                                    ShellQuote(err.string())).c_str());
    // std::system returns a wait status that has to be decoded first; -1 stands for a shell that
    // did not exit normally. Standard output was discarded, so it is left empty.
    result = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ReadBytes(err)};
    if (result.err.find("mount") != std::string::npos) GTEST_SKIP() << "no read-only mount here: " << result.err;
  } else {
    std::filesystem::permissions(Lists(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    result = Run("--home " + Home() + " lists promote --yes");
    // Given back before any check can fail, because entries cannot be deleted from a folder
    // without write permission.
    std::filesystem::permissions(Lists(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }

  EXPECT_NE(result.exit_code, 0);
  // The message has to name the file being copied, which points to the step that failed.
  EXPECT_NE(result.err.find("cannot copy " + (Lists() / "AccountsTagZM.xml").string()), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("remove"), std::string::npos) << "a cleanup error hid the real one: " << result.err;
  // A failed promote must leave the list in use exactly as it was.
  EXPECT_EQ(ReadBytes(Lists() / "AccountsTagKV.xml"), before);
  ExpectOnlyListsIn();
}

TEST_F(ListsFiles, LinksPlantedBesideTheListsNeverSendTheListOutside) {
  const auto outside = scratch_.path() / "outside.txt";
  // The links below point at this file. Opening either one for writing in the ordinary way would
  // follow it and overwrite this text.
  WriteBytes(outside, "not a list");
  // At the list's own name, and at the name promote once used for its copy.
  std::filesystem::remove(Lists() / "OdbcSmartTagKV.xml");
  std::filesystem::create_symlink(outside, Lists() / "OdbcSmartTagKV.xml");
  std::filesystem::create_symlink(outside, Lists() / "AccountsTagKV.xml.promoting");

  const CommandResult result = Run("--home " + Home() + " lists promote --yes");

  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadBytes(outside), "not a list");
  // The link has to be replaced by a real file, not written through. is_symlink looks at the entry
  // itself and does not follow it.
  EXPECT_FALSE(std::filesystem::is_symlink(Lists() / "OdbcSmartTagKV.xml"));
  EXPECT_EQ(ReadBytes(Lists() / "OdbcSmartTagKV.xml"), ReadBytes(Lists() / "OdbcSmartTagZM.xml"));
  EXPECT_EQ(ReadBytes(Lists() / "AccountsTagKV.xml"), ReadBytes(Lists() / "AccountsTagZM.xml"));
}

TEST_F(ListsFiles, AKilledRunsLeftoversGoAtTheNextRunAndNothingElseDoes) {
  const std::string dead = EndedProcessId();
  // The name holds the list's name, the id of the process that wrote it and a run of hexadecimal
  // digits. With an ended process and an old time it looks abandoned in both respects.
  const auto leftover = Lists() / (".AccountsTagKV.xml.tagwright-" + dead + "-0123456789abcdef.tmp");
  WriteBytes(leftover, std::string(100000, 'x'));
  MakeOld(leftover);
  // Begins like the leftover and is made just as old, but lacks the tagwright part of the name, so
  // neither the beginning nor the age may be enough to have a file deleted.
  const auto users_file = Lists() / ".AccountsTagKV.xml.mine";
  WriteBytes(users_file, "the user's");
  MakeOld(users_file);

  ASSERT_EQ(Run("--home " + Home() + " lists promote --yes").exit_code, 0);

  ExpectOnlyListsIn({".AccountsTagKV.xml.mine"});
}

// Does not run init, so the home holds nothing but what the test puts there and what the import
// makes.
class ImportFiles : public TagwrightRunner {};

TEST_F(ImportFiles, AKilledImportsLeftoversGoAtTheNextImport) {
  const auto database = HomePath() / "Mine.dbf";
  const auto leftover = HomePath() / (".Mine.dbf.tagwright-" + EndedProcessId() + "-0123456789abcdef.tmp");
  // An import's leftover is a folder, not a single file, with a database and its journal inside,
  // so the cleanup must remove it with its contents. This call also creates the home.
  std::filesystem::create_directories(leftover);
  WriteBytes(leftover / "Mine.dbf", std::string(200000, 'd'));
  WriteBytes(leftover / "Mine.dbf-journal", std::string(100000, 'j'));
  // Follows the two writes above, since each new file in the folder would make the folder look
  // recent again.
  MakeOld(leftover);
  const auto contacts = WriteFile("contacts.csv", "company\nAcme\n");

  const CommandResult result = Run("--home " + Home() + " import --database " + ShellQuote(database.string()) +
                                   " --contacts " + ShellQuote(contacts.string()));

  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(HomePath())) {
    names.push_back(entry.path().filename().string());
  }
  // The finished database must be the only entry: the old leftover is gone, and this import has
  // left no working files of its own.
  EXPECT_EQ(names, std::vector<std::string>{"Mine.dbf"});
}

}  // namespace
}  // namespace tw::testing
