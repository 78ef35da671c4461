// The Windows file system behind DefaultFileSystem(): the same contract as
// file_writer_posix.cpp, with wide-character Win32 calls so that no path
// passes through the ANSI code page. Errors carry the system's own text.
#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "system/file_writer.h"
#include "system/windows_error.h"

namespace tw::system {
namespace {

std::error_code LastError() { return WindowsError(GetLastError()); }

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
    std::random_device entropy;
    constexpr int kAttempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // Hidden, and never ending in the target's extension, so nothing that
      // looks for list files picks it up.
      std::filesystem::path candidate = target;
      std::wstring name(1, L'.');
      name.append(target.filename().wstring()).append(L".").append(std::to_wstring(entropy())).append(L".tmp");
      candidate.replace_filename(name);
      const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        temporary_path = std::move(candidate);
        file = std::make_unique<WindowsWritableFile>(handle);
        return {};
      }
      const DWORD code = GetLastError();
      error = WindowsError(code);
      if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
    }
    return error;
  }

  // Write-through: the rename is on disk when the call returns.
  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    return {};
  }

  std::error_code RemoveFile(const std::filesystem::path& path) override {
    return DeleteFileW(path.c_str()) ? std::error_code() : LastError();
  }
};

}  // namespace

FileSystem& DefaultFileSystem() {
  static WindowsFileSystem file_system;
  return file_system;
}

}  // namespace tw::system

#endif  // defined(_WIN32)
