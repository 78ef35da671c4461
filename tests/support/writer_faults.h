// Fault drills every file writer must survive, for any writer given as a
// function that writes its file at a target path: a full disk (a small
// tmpfs of the test's own, where the system lets a test mount one), a
// process killed in the middle of the write, and a competing writer. In
// every case the file at the target stays whole: the previous one or a
// complete new one.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "automation/error.h"
#include "support/failing_file_system.h"
#include "support/scratch_folder.h"
#include "system/file_writer.h"

namespace tw::testing {

using WriteAt = std::function<void(const std::filesystem::path& target)>;

// Runs `body` in a child process and returns its exit code (-signal when a
// signal ended it).
inline int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// True when this process may mount a tmpfs in a mount namespace of its own.
inline bool CanMountTmpfs(const std::filesystem::path& folder) {
  return InChild([&] {
           if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 1;
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
           return ::mount("tagwright-test", folder.c_str(), "tmpfs", 0, "size=64k") == 0 ? 0 : 1;
         }) == 0;
}

// Disk full: `write` fills a 64 KB tmpfs; it must raise, and leave the old
// file and nothing else. Skips where no tmpfs can be mounted.
inline void ExpectWholeOnFullDisk(const WriteAt& write, const std::string& file_name, const std::string& old) {
  ScratchFolder scratch;
  const std::filesystem::path mount_point = scratch.path() / "disk";
  std::filesystem::create_directory(mount_point);
  if (!CanMountTmpfs(mount_point)) GTEST_SKIP() << "no tmpfs can be mounted here";
  const int code = InChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 10;
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    if (::mount("tagwright-test", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) return 11;
    const std::filesystem::path target = mount_point / file_name;
    WriteBytes(target, old);
    // Fill the disk but for a few kilobytes, so the new file cannot fit.
    const std::string filler(48 * 1024, 'f');
    WriteBytes(mount_point / "filler", filler);
    bool raised = false;
    try {
      write(target);
    } catch (const automation::AutomationError&) {
      raised = true;
    }
    if (!raised) return 12;
    if (ReadBytes(target) != old) return 13;
    std::vector<std::string> expected = {"filler", file_name};
    std::sort(expected.begin(), expected.end());
    return NamesIn(mount_point) == expected ? 0 : 14;
  });
  // 12: no error; 13: the old file changed; 14: something was left beside it.
  EXPECT_EQ(code, 0);
}

// Killed mid-write: a child is killed while `write` is under way; the old
// file is whole, and what the child left is cleared by a later write once
// it is stale.
inline void ExpectWholeWhenKilled(const WriteAt& write, const std::string& file_name, const std::string& old) {
  ScratchFolder scratch;
  const std::filesystem::path target = scratch.path() / file_name;
  WriteBytes(target, old);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // A file system whose first write hands over half its bytes, then waits
  // to be killed.
  class StallingFileSystem final : public system::FileSystem {
   public:
    explicit StallingFileSystem(int signal) : signal_(signal) {}
    std::error_code NewTemporaryFileBeside(const std::filesystem::path& t, std::filesystem::path& p,
                                           std::unique_ptr<system::WritableFile>& file) override {
      std::unique_ptr<system::WritableFile> real;
      if (auto error = system::OperatingSystemFileSystem().NewTemporaryFileBeside(t, p, real)) return error;
      file = std::make_unique<Stalling>(std::move(real), signal_);
      return {};
    }
    std::error_code RenameFile(const std::filesystem::path& f, const std::filesystem::path& t) override {
      return system::OperatingSystemFileSystem().RenameFile(f, t);
    }
    std::error_code LinkFile(const std::filesystem::path& f, const std::filesystem::path& t) override {
      return system::OperatingSystemFileSystem().LinkFile(f, t);
    }
    std::error_code RemoveFile(const std::filesystem::path& p) override {
      return system::OperatingSystemFileSystem().RemoveFile(p);
    }

   private:
    class Stalling final : public system::WritableFile {
     public:
      Stalling(std::unique_ptr<system::WritableFile> real, int signal) : real_(std::move(real)), signal_(signal) {}
      std::error_code Append(std::string_view data) override {
        real_->Append(data.substr(0, data.size() / 2));
        real_->Sync();
        const char byte = 1;
        [[maybe_unused]] auto sent = ::write(signal_, &byte, 1);
        for (;;) ::pause();
      }
      std::error_code Sync() override { return real_->Sync(); }
      std::error_code Close() override { return real_->Close(); }

     private:
      std::unique_ptr<system::WritableFile> real_;
      int signal_;
    };
    int signal_;
  };
  const pid_t child = ::fork();
  if (child == 0) {
    StallingFileSystem stalling(ready[1]);
    system::SetFileSystemForTesting(&stalling);
    try {
      write(target);
    } catch (...) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);  // so that a child that ends without writing ends the read
  char byte = 0;
  const bool wrote = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(wrote) << "the writer never wrote through the file writer";
  EXPECT_EQ(ReadBytes(target), old);

  // The leftovers of the killed run, made stale, go at the next write.
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    std::error_code ignored;
    std::filesystem::last_write_time(entry.path(), long_ago, ignored);
  }
  write(target);
  EXPECT_NE(ReadBytes(target), old);
  EXPECT_EQ(NamesIn(scratch.path()), std::vector<std::string>{file_name});
}

// Competing writers: two processes write the file over and over at once;
// every read in between sees a whole file (`whole` says what that is), and
// no temporary is left.
inline void ExpectWholeWithCompetingWriter(const WriteAt& write, const std::string& file_name,
                                           const std::function<bool(const std::string&)>& whole) {
  ScratchFolder scratch;
  const std::filesystem::path target = scratch.path() / file_name;
  write(target);
  constexpr int kRounds = 15;
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int round = 0; round < kRounds; ++round) {
        try {
          write(target);
        } catch (...) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    writers.push_back(child);
  }
  int torn = 0;
  for (int read = 0; read < 200; ++read) {
    if (!whole(ReadBytes(target))) ++torn;
  }
  for (pid_t writer : writers) {
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a competing writer failed";
  }
  EXPECT_EQ(torn, 0) << "a reader saw a partly written file";
  EXPECT_TRUE(whole(ReadBytes(target)));
  EXPECT_EQ(NamesIn(scratch.path()), std::vector<std::string>{file_name});
}

}  // namespace tw::testing
