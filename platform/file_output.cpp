#include "platform/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "automation/error.h"

namespace tw::platform {
namespace {

// Names beyond this many collisions in one folder are refused rather than
// searched for ever.
constexpr int kMaxNameAttempts = 10000;

[[noreturn]] void RaiseWriteError(const std::filesystem::path& target, int error_number, std::string_view source) {
  automation::Raise(automation::vberr::kPathFileAccess, std::string(source),
                    "Cannot write \"" + target.string() + "\": " + std::strerror(error_number));
}

bool WriteAll(int descriptor, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Creates a new temporary file in `folder` with the permissions that the
// process's umask gives an ordinary new file (mkstemp would make it private).
int CreateTemporaryFile(const std::filesystem::path& folder, std::filesystem::path& path) {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".tagwright-%016llx", static_cast<unsigned long long>(generator()));
    path = folder / name;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Writes `contents` to a new temporary file in `folder` and returns its
// path; the caller moves it into place or removes it.
std::filesystem::path WriteTemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& target,
                                         std::string_view contents, std::string_view source) {
  std::filesystem::path temporary;
  const int descriptor = CreateTemporaryFile(folder, temporary);
  if (descriptor < 0) RaiseWriteError(target, errno, source);
  const bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
  const int write_error = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    const int error_number = written ? errno : write_error;
    ::unlink(temporary.c_str());
    RaiseWriteError(target, error_number, source);
  }
  return temporary;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Places `temporary` at `target` only when nothing is there. Returns false
// when `target` exists; raises for any other failure.
bool MoveIntoPlaceIfAbsent(const std::filesystem::path& temporary, const std::filesystem::path& target,
                           std::string_view source) {
  // link() fails instead of replacing, so two writers cannot take one name.
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno == EPERM || errno == EOPNOTSUPP) {  // file systems without hard links
    std::error_code ignored;
    if (std::filesystem::exists(target, ignored)) return false;
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
  }
  const int error_number = errno;
  ::unlink(temporary.c_str());
  RaiseWriteError(target, error_number, source);
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           std::string_view source) {
  const std::filesystem::path temporary = WriteTemporaryFile(FolderOf(target), target, contents, source);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    RaiseWriteError(target, error_number, source);
  }
}

std::filesystem::path CreateUniqueFileAtomically(const std::filesystem::path& folder, std::string_view stem,
                                                 std::string_view extension, std::string_view contents,
                                                 std::string_view source) {
  const std::string first_name = std::string(stem) + std::string(extension);
  const std::filesystem::path temporary = WriteTemporaryFile(folder, folder / first_name, contents, source);
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const std::string name =
        attempt == 1 ? first_name : std::string(stem) + "-" + std::to_string(attempt) + std::string(extension);
    const std::filesystem::path target = folder / name;
    if (MoveIntoPlaceIfAbsent(temporary, target, source)) return target;
  }
  ::unlink(temporary.c_str());
  RaiseWriteError(folder / first_name, EEXIST, source);
}

}  // namespace tw::platform
