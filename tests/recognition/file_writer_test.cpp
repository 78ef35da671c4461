/*
 * These tests drive the functions that put a whole file in place through a temporary beside the
 * target, by rename when replacing and by link when creating. Failures are injected through a file
 * system that fails at a chosen step or after a number of bytes, and by helpers that fill a disk,
 * kill a writer or run two at once. After a failure the tests look for the same things: the old
 * bytes still at the target, no stray name in the folder, and an error that tells the reason. The
 * last group covers the sweep that removes temporaries left by ended processes.
 */
#include "system/file_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/error.h"
#include "support/failing_file_system.h"
#include "support/scratch_folder.h"
#ifndef _WIN32
#include "support/writer_faults.h"
#endif

namespace tw::system {
namespace {

using ::testing::HasSubstr;
using tw::testing::ErrorRaisedBy;
using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;

using Step = tw::testing::FailingStep;
using tw::testing::FailingFileSystem;

using tw::testing::NamesIn;

// The same target is created, replaced by longer text and then by nothing, so leftover bytes of an
// earlier version would show.
TEST(ReplaceFileAtomically, CreatesOrReplacesTheTargetAndLeavesNothingElse) {
  ScratchFolder folder;
  const auto target = folder.path() / "list.xml";

  ReplaceFileAtomically(target, "first\r\n");
  EXPECT_EQ(ReadBytes(target), "first\r\n");
  ReplaceFileAtomically(target, "second, longer\r\n");
  EXPECT_EQ(ReadBytes(target), "second, longer\r\n");
  ReplaceFileAtomically(target, "");
  EXPECT_EQ(ReadBytes(target), "");

  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("list.xml"));
}

// The array is indexed by the number behind the step, so its names must stand in the order in
// which FailingStep declares its values. A step added in the middle there needs its name added
// here at the same place.
std::string StepName(const ::testing::TestParamInfo<Step>& info) {
  constexpr const char* kNames[] = {"None", "Create", "Append", "Sync", "Close", "Rename", "Link"};
  return kNames[static_cast<int>(info.param)];
}

// The parameter is the one step at which the file system reports a failure.
class ReplaceFileAtomicallyFailure : public ::testing::TestWithParam<Step> {};

TEST_P(ReplaceFileAtomicallyFailure, KeepsThePreviousFileRemovesTheTemporaryAndRaises75) {
  ScratchFolder folder;
  const auto target = folder.path() / "list.xml";
  WriteBytes(target, "previous contents");
  FailingFileSystem file_system(GetParam());

  const automation::AutomationError error =
      ErrorRaisedBy([&] { ReplaceFileAtomically(target, "new contents that never land", file_system); });

  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_EQ(error.source(), "Tagwright");
  EXPECT_THAT(error.description(), HasSubstr(target.string()));
  // The text is taken from the error code and not written out, because the wording of system
  // messages differs between platforms.
  EXPECT_THAT(error.description(), HasSubstr(std::make_error_code(std::errc::no_space_on_device).message()));
  EXPECT_EQ(ReadBytes(target), "previous contents");
  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("list.xml"));
}

// The link step is absent because replacing ends in a rename; AFailedLinkRaisesAndLeavesNothing
// covers it for new files.
INSTANTIATE_TEST_SUITE_P(EveryStep, ReplaceFileAtomicallyFailure,
                         ::testing::Values(Step::kCreate, Step::kAppend, Step::kSync, Step::kClose,
                                           Step::kRename),
                         StepName);

// Pieces handed out one after another, then the empty piece that ends them.
std::function<std::string_view()> PiecesOf(std::vector<std::string>& pieces) {
  // The position lives in the returned function, so each call of PiecesOf starts again at the
  // first piece and one vector can feed several writes. The vector is held by reference and the
  // views point into its strings, so it must outlive the write. An empty string among the pieces
  // would end the sequence early.
  return [&pieces, next = size_t{0}]() mutable {
    return next < pieces.size() ? std::string_view(pieces[next++]) : std::string_view();
  };
}

TEST(ReplaceFileAtomicallyInPieces, WritesThePiecesInOrderAndFailsLikeTheWholeWrite) {
  ScratchFolder folder;
  const auto target = folder.path() / "book.xlsx";
  WriteBytes(target, "previous contents");
  std::vector<std::string> pieces = {"first piece, ", "second, ", "last"};
  ReplaceFileAtomicallyInPieces(target, PiecesOf(pieces));
  EXPECT_EQ(ReadBytes(target), "first piece, second, last");

  // A failing step of the file system: the previous file stays, 75 names it.
  FailingFileSystem failing(Step::kAppend);
  // The last argument becomes the source of the error, in place of the "Tagwright" that a plain
  // replacement reports.
  const automation::AutomationError error =
      ErrorRaisedBy([&] { ReplaceFileAtomicallyInPieces(target, PiecesOf(pieces), failing, "Microsoft Excel"); });
  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_EQ(error.source(), "Microsoft Excel");
  EXPECT_EQ(ReadBytes(target), "first piece, second, last");
  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("book.xlsx"));
}

TEST(ReplaceFileAtomicallyInPieces, APieceThatCannotBeReadLeavesThePreviousFileAndPassesItsError) {
  ScratchFolder folder;
  const auto target = folder.path() / "book.xlsx";
  WriteBytes(target, "previous contents");
  int asked = 0;
  const automation::AutomationError error = ErrorRaisedBy([&] {
    ReplaceFileAtomicallyInPieces(target, [&]() -> std::string_view {
      // The first call hands over a piece and the second raises, so the failure comes when part of
      // the new contents has already been given to the writer.
      if (++asked == 2) automation::Raise(automation::vberr::kApplicationDefined, "reader", "the second piece is unreadable");
      return "a piece already written, ";
    });
  });
  // An error from the supplier of the pieces comes through with its own number and text and is not
  // turned into a path error.
  EXPECT_EQ(error.number(), automation::vberr::kApplicationDefined);
  EXPECT_EQ(error.description(), "the second piece is unreadable");
  EXPECT_EQ(ReadBytes(target), "previous contents");
  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("book.xlsx"));
}

TEST(ReplaceFileAtomically, MissingFolderRaises75WithTheSystemReason) {
  ScratchFolder folder;
  // The "Lists" folder is not made, so the temporary beside the target cannot be created either.
  const auto target = folder.path() / "Lists" / "list.xml";

  const automation::AutomationError error = ErrorRaisedBy([&] { ReplaceFileAtomically(target, "x"); });

  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_THAT(error.description(), HasSubstr(target.string()));
  // The reason is the operating system's own text for its own code.
  std::filesystem::path temporary_path;
  std::unique_ptr<WritableFile> file;
  // The same step is asked of the real file system directly, which gives the system's own code and
  // message to compare with. The path and the file are filled in by the call.
  const std::error_code reason = DefaultFileSystem().NewTemporaryFileBeside(target, temporary_path, file);
  EXPECT_EQ(reason, std::errc::no_such_file_or_directory);
  EXPECT_THAT(error.description(), HasSubstr(reason.message()));
}

}  // namespace
}  // namespace tw::system

namespace tw::system {
namespace {

using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;

std::string Sized(char fill, size_t size) { return std::string(size, fill); }

#ifndef _WIN32
// A rename puts the new file in the place of the link itself, whereas opening the target for
// writing would follow the link and change outside.txt.
TEST(ReplaceFileAtomically, ReplacesALinkPlantedAtTheTargetAndNeverWritesThroughIt) {
  ScratchFolder folder;
  const auto outside = folder.path() / "outside.txt";
  WriteBytes(outside, "not ours");
  const auto target = folder.path() / "list.xml";
  std::filesystem::create_symlink(outside, target);

  ReplaceFileAtomically(target, "new list");

  EXPECT_EQ(ReadBytes(outside), "not ours");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ReadBytes(target), "new list");
}
#endif

TEST(CreateNewFileAtomically, TakesTheFirstFreeNameAndNeverReplacesOne) {
  ScratchFolder folder;
  // Attempts are numbered from 1, so attempt 3 gives "entry-3.ics".
  const auto name_for = [&](int attempt) { return folder.path() / ("entry-" + std::to_string(attempt) + ".ics"); };
  WriteBytes(name_for(1), "first");
#ifdef _WIN32
  WriteBytes(name_for(2), "second");
#else
  std::filesystem::create_symlink(folder.path() / "nowhere", name_for(2));  // a dangling link is taken too
#endif

  // Names 1 and 2 are taken, so the third of at most five attempts succeeds and its path is
  // returned.
  EXPECT_EQ(CreateNewFileAtomically(name_for, 5, "third"), name_for(3));
  // By now all three allowed names are taken. Running out of attempts is reported as an empty
  // result, not as an error.
  EXPECT_EQ(CreateNewFileAtomically(name_for, 3, "none left"), std::nullopt);

  EXPECT_EQ(ReadBytes(name_for(1)), "first");
  // The target of the dangling link was not created, so nothing was written through it.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "nowhere"));
  EXPECT_EQ(ReadBytes(name_for(3)), "third");
  EXPECT_EQ(tw::testing::NamesIn(folder.path()), (std::vector<std::string>{"entry-1.ics", "entry-2.ics", "entry-3.ics"}));
}

TEST(CreateNewFileAtomically, AFailedLinkRaisesAndLeavesNothing) {
  ScratchFolder folder;
  tw::testing::FailingFileSystem failing(tw::testing::FailingStep::kLink);
  const auto target = folder.path() / "entry.ics";

  // The name is the same whatever the attempt, and one attempt is allowed. A link that fails for
  // another reason than a taken name must raise, not return an empty result.
  EXPECT_THROW(CreateNewFileAtomically([&](int) { return target; }, 1, "entry", "Tagwright", failing),
               automation::AutomationError);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

#ifdef _WIN32
// A process id that no process has: Windows gives only multiples of four.
long EndedProcessId() { return 4 * 1000003 + 3; }
long ThisProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// The C++ library cannot set a folder's time here; Windows can, given a
// handle opened with backup semantics.
void MakeAnHourOld(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A fatal assertion leaves only this function, and it compiles only in a function that returns
  // void.
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // FILETIME holds the time as two 32-bit halves. Joining them into one 64-bit number lets the
  // subtraction borrow across the halves.
  ULARGE_INTEGER ticks{.u = {now.dwLowDateTime, now.dwHighDateTime}};
  // One hour is 3600 times 10,000,000, or 36,000,000,000 ticks, which needs more than 32 bits.
  ticks.QuadPart -= 3600ull * 10'000'000;  // FILETIME counts 100 ns
  const FILETIME hour_ago{ticks.LowPart, ticks.HighPart};
  // The null arguments leave the creation and access times as they are.
  EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &hour_ago));
  CloseHandle(handle);
}
#else
// A process id that no process has: a child that has ended and been reaped.
long EndedProcessId() {
  const pid_t child = ::fork();
  // _exit ends the child without running exit handlers or flushing buffers copied from the test
  // process, which would print its output twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait above matters: until a child is reaped, its process id still belongs to a zombie and
  // would count as taken.
  return child;
}
long ThisProcessId() { return static_cast<long>(::getpid()); }

void MakeAnHourOld(const std::filesystem::path& path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}
#endif

struct LeftoverCase {
  // Shown when the case fails, to tell which one it was.
  const char* name;
  std::string file;      // what is in the folder
  bool directory;        // a folder rather than a file
  bool old;              // untouched for an hour
  bool expect_removed;
};

TEST(RemoveStaleTemporaries, RemovesOnlyOldLeftoversOfEndedRunsOfOurPattern) {
  // The process id is part of a temporary's name, which is how the sweep can tell a leftover of an
  // ended run from a write still going on in another process.
  const std::string dead = std::to_string(EndedProcessId());
  const std::string alive = std::to_string(ThisProcessId());
  const std::string hex = "0123456789abcdef";
  // A leftover goes only if its name fits the whole pattern, its process has ended and it is old.
  // The fitting name is a dot, the target's name, ".tagwright-", the process id, a dash, 16 hex
  // digits and ".tmp", or ".tmp-journal" for a journal. The refused cases break one part or
  // another: a longer ending, four digits instead of 16, no target name, or no leading dot.
  const std::vector<LeftoverCase> cases = {
      {"a killed write", ".list.xml.tagwright-" + dead + "-" + hex + ".tmp", false, true, true},
      {"a killed import's journal", ".a.dbf.tagwright-" + dead + "-" + hex + ".tmp-journal", false, true, true},
      {"a killed workbook's private folder", ".r.xlsx.tagwright-" + dead + "-" + hex + ".tmp", true, true, true},
      {"a write of a running process", ".list.xml.tagwright-" + alive + "-" + hex + ".tmp", false, true, false},
      {"a write just now", ".list.xml.tagwright-" + dead + "-" + hex + ".tmp", false, false, false},
      {"a user's hidden file", ".list.xml.backup", false, true, false},
      {"a user's file much like ours", ".list.xml.tagwright-" + dead + "-" + hex + ".tmp.keep", false, true, false},
      {"a short random part", ".list.xml.tagwright-" + dead + "-0123.tmp", false, true, false},
      {"no target name", ".tagwright-" + dead + "-" + hex + ".tmp", false, true, false},
      {"a visible name", "list.xml.tagwright-" + dead + "-" + hex + ".tmp", false, true, false},
  };
  for (const LeftoverCase& c : cases) {
    ScratchFolder folder;
    const auto path = folder.path() / c.file;
    if (c.directory) {
      std::filesystem::create_directory(path);
      // The folder is not empty, so removing it takes a recursive removal.
      WriteBytes(path / "workbook.xlsx", "half a workbook");
    } else {
      WriteBytes(path, "leftover");
    }
    // Ageing comes last, because writing a file into the folder would set the folder's time back
    // to now.
    if (c.old) MakeAnHourOld(path);

    RemoveStaleTemporaries(folder.path());

    EXPECT_EQ(!std::filesystem::exists(path), c.expect_removed) << c.name;
  }
}

#ifndef _WIN32
TEST(RemoveStaleTemporaries, NeverFollowsOrRemovesALinkOfOurPattern) {
  ScratchFolder folder;
  const auto outside = folder.path() / "outside";
  std::filesystem::create_directory(outside);
  WriteBytes(outside / "precious", "keep");
  const auto link = folder.path() / (".list.xml.tagwright-" + std::to_string(EndedProcessId()) + "-0123456789abcdef.tmp");
  std::filesystem::create_directory_symlink(outside, link);

  RemoveStaleTemporaries(folder.path());

  // is_symlink looks at the link itself and not at the folder it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(outside / "precious"), "keep");
}
#endif

TEST(ReplaceFileAtomicallyFaults, AFullDiskKeepsTheOldFile) {
  // Each capacity is smaller than the 10,000 bytes written: no room at all, one byte, a part, and
  // all but the last byte.
  for (size_t capacity : {size_t{0}, size_t{1}, size_t{4096}, size_t{9999}}) {
    ScratchFolder folder;
    const auto target = folder.path() / "report.csv";
    WriteBytes(target, "old report");
    auto full = tw::testing::FailingFileSystem::FullAfter(capacity);

    EXPECT_THROW(ReplaceFileAtomically(target, Sized('n', 10000), full), automation::AutomationError) << capacity;
    EXPECT_EQ(ReadBytes(target), "old report") << capacity;
    EXPECT_EQ(tw::testing::NamesIn(folder.path()), std::vector<std::string>{"report.csv"}) << capacity;
  }
}

#ifndef _WIN32
TEST(ReplaceFileAtomicallyFaults, AFullTmpfsKeepsTheOldFile) {
  tw::testing::ExpectWholeOnFullDisk([](const std::filesystem::path& target) {
    ReplaceFileAtomically(target, Sized('n', 60 * 1024));
  }, "report.csv", "old report");
}

// A killed process cannot tidy up after itself, so a temporary may remain for a while; what must
// hold at once is that the target is whole.
TEST(ReplaceFileAtomicallyFaults, AKilledWriteKeepsTheOldFileAndItsLeftoverGoesLater) {
  tw::testing::ExpectWholeWhenKilled([](const std::filesystem::path& target) {
    ReplaceFileAtomically(target, Sized('n', 100000));
  }, "report.csv", "old report");
}

TEST(ReplaceFileAtomicallyFaults, CompetingWritersLeaveOneWholeFile) {
  int round = 0;
  tw::testing::ExpectWholeWithCompetingWriter(
      [&](const std::filesystem::path& target) {
        // Each write fills the file with a single letter. The round changes it from one write to
        // the next, and the process id sets competing processes apart: a sum of 27 leaves 1 and
        // gives "b".
        ReplaceFileAtomically(target, Sized(static_cast<char>('a' + (++round + ::getpid()) % 26), 200000));
      },
      "report.csv",
      [](const std::string& bytes) {
        // A whole file has the full length and repeats its first byte throughout, so a mix of two
        // writes with different letters shows up as a second letter.
        return bytes.size() == 200000 && bytes.find_first_not_of(bytes[0]) == std::string::npos;
      });
}

#endif

}  // namespace
}  // namespace tw::system
