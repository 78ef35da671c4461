// The POSIX side of the file writer: the operating system's file system,
// the system calls file_writer_failure.h asks of each side, and the clearing
// of stale temporaries. A Windows build supplies the same functions.
#if !defined(_WIN32)

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "system/file_writer.h"
#include "system/file_writer_failure.h"

namespace tw::system {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixWritableFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  std::error_code Append(std::string_view data) override {
    while (!data.empty()) {
      const ssize_t written = ::write(descriptor_, data.data(), data.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      data.remove_prefix(static_cast<size_t>(written));
    }
    return {};
  }

  std::error_code Sync() override { return ::fsync(descriptor_) == 0 ? std::error_code() : LastError(); }

  std::error_code Close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? std::error_code() : LastError();
  }

 private:
  int descriptor_;
};

// Makes a finished rename survive a power cut; the rename itself has already
// taken effect, so a failure here is not reported.
void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

class PosixFileSystem final : public FileSystem {
 public:
  std::error_code NewTemporaryFileBeside(const std::filesystem::path& target,
                                         std::filesystem::path& temporary_path,
                                         std::unique_ptr<WritableFile>& file) override {
    return MakeUnderFreshName(
        target,
        [&](const std::filesystem::path& candidate) {
          // O_EXCL refuses any name that exists, a symbolic link included.
          const int descriptor =
              ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
          if (descriptor < 0) return LastError();
          file = std::make_unique<PosixWritableFile>(descriptor);
          return std::error_code();
        },
        temporary_path);
  }

  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    SyncFolderOf(to);
    return {};
  }

  std::error_code LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::link(from.c_str(), to.c_str()) == 0) {
      SyncFolderOf(to);
      return {};
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return LastError();
    // A file system without hard links: the next best is a rename after a
    // check, which a competing writer could slip between.
    struct stat existing;
    if (::lstat(to.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
    return RenameFile(from, to);
  }

  std::error_code RemoveFile(const std::filesystem::path& path) override {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
  }
};

}  // namespace

FileSystem& OperatingSystemFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

std::error_code MakePrivateFolder(const std::filesystem::path& path) {
  return ::mkdir(path.c_str(), 0700) == 0 ? std::error_code() : LastError();
}

std::error_code SyncFinishedFile(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return LastError();
  const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : LastError();
  ::close(descriptor);
  return error;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  const int folder_descriptor = ::dirfd(listing);
  const auto stale_before = std::chrono::system_clock::now() - kStaleAfter;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    const long owner = TemporaryOwner(name);
    if (owner <= 0 || !ProcessIsGone(owner)) continue;
    struct stat status;
    if (::fstatat(folder_descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (status.st_uid != ::geteuid()) continue;
    if (std::chrono::system_clock::from_time_t(status.st_mtime) > stale_before) continue;
    if (S_ISREG(status.st_mode)) {
      ::unlinkat(folder_descriptor, entry->d_name, 0);
    } else if (S_ISDIR(status.st_mode)) {
      // A private folder holds only what our writer put there; remove_all
      // removes links inside it without following them.
      std::error_code ignored;
      std::filesystem::remove_all(folder / std::string(name), ignored);
    }
  }
  ::closedir(listing);
}

}  // namespace tw::system

#endif  // !defined(_WIN32)
