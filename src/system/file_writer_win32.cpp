// The Windows side of the file writer (OperatingSystemFileSystem(), the
// system calls file_writer_failure.h asks of each side, the clearing of
// stale temporaries): the same contract as
// file_writer_posix.cpp, with wide-character Win32 calls so that no path
// passes through the ANSI code page. Errors carry the system's own text.
// Stale temporaries are told by name, process and age; ownership is left to
// the access rights of the folder.
#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "system/file_writer.h"
#include "system/file_writer_failure.h"
#include "system/windows_error.h"

namespace tw::system {
namespace {

std::error_code LastError() { return WindowsError(GetLastError()); }

bool ProcessIsGone(long pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD exit_code = 0;
  const bool gone = GetExitCodeProcess(process, &exit_code) && exit_code != STILL_ACTIVE;
  CloseHandle(process);
  return gone;
}

uint64_t Ticks(const FILETIME& time) { return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime; }

class WindowsWritableFile final : public WritableFile {
 public:
  explicit WindowsWritableFile(HANDLE handle) : handle_(handle) {}
  ~WindowsWritableFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  WindowsWritableFile(const WindowsWritableFile&) = delete;
  WindowsWritableFile& operator=(const WindowsWritableFile&) = delete;

  std::error_code Append(std::string_view data) override {
    while (!data.empty()) {
      constexpr size_t kLargestWrite = 1u << 30;  // WriteFile counts in a DWORD
      const DWORD chunk = static_cast<DWORD>(std::min(data.size(), kLargestWrite));
      DWORD written = 0;
      if (!WriteFile(handle_, data.data(), chunk, &written, nullptr)) return LastError();
      data.remove_prefix(written);
    }
    return {};
  }

  std::error_code Sync() override { return FlushFileBuffers(handle_) ? std::error_code() : LastError(); }

  std::error_code Close() override {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? std::error_code() : LastError();
  }

 private:
  HANDLE handle_;
};

class WindowsFileSystem final : public FileSystem {
 public:
  std::error_code NewTemporaryFileBeside(const std::filesystem::path& target, std::filesystem::path& temporary_path,
                                         std::unique_ptr<WritableFile>& file) override {
    return MakeUnderFreshName(
        target,
        [&](const std::filesystem::path& candidate) {
          // CREATE_NEW refuses any name that exists, a link included. Not
          // hidden: the attribute would stay with the file once it takes the
          // target's name.
          const HANDLE handle =
              CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
          if (handle == INVALID_HANDLE_VALUE) return LastError();
          file = std::make_unique<WindowsWritableFile>(handle);
          return std::error_code();
        },
        temporary_path);
  }

  // Write-through: the rename is on disk when the call returns.
  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    return {};
  }

  std::error_code LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return {};
    const DWORD code = GetLastError();
    if (code != ERROR_INVALID_FUNCTION && code != ERROR_NOT_SUPPORTED) return WindowsError(code);
    // A file system without hard links (FAT): a rename that never replaces
    // refuses a taken name in one step just the same.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return LastError();
    return {};
  }

  std::error_code RemoveFile(const std::filesystem::path& path) override {
    return DeleteFileW(path.c_str()) ? std::error_code() : LastError();
  }
};

}  // namespace

FileSystem& OperatingSystemFileSystem() {
  static WindowsFileSystem file_system;
  return file_system;
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// A fresh folder under a name nobody could know in advance; it takes the
// access rights of the folder it is made in.
std::error_code MakePrivateFolder(const std::filesystem::path& path) {
  return CreateDirectoryW(path.c_str(), nullptr) ? std::error_code() : LastError();
}

std::error_code SyncFinishedFile(const std::filesystem::path& path) {
  // Opened for writing because FlushFileBuffers needs it; never through a link.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  const std::error_code error = FlushFileBuffers(handle) ? std::error_code() : LastError();
  CloseHandle(handle);
  return error;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry;
  const HANDLE listing = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                          nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  constexpr uint64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns
  const uint64_t stale_before =
      Ticks(now) - static_cast<uint64_t>(std::chrono::seconds(kStaleAfter).count()) * kTicksPerSecond;
  do {
    // Links and junctions are never followed or removed.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    const std::filesystem::path name(entry.cFileName);
    const std::u8string utf8 = name.u8string();
    const long owner = TemporaryOwner(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
    if (owner <= 0 || !ProcessIsGone(owner)) continue;
    if (Ticks(entry.ftLastWriteTime) > stale_before) continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      std::error_code ignored;
      std::filesystem::remove_all(folder / name, ignored);
    } else {
      DeleteFileW((folder / name).c_str());
    }
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
}

}  // namespace tw::system

#endif  // defined(_WIN32)
