#include "automation/regular_file.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tw::automation {

namespace {

class FileKindCategoryImpl : public std::error_category {
 public:
  const char* name() const noexcept override { return "file kind"; }
  std::string message(int value) const override {
    switch (static_cast<FileKindError>(value)) {
      case FileKindError::kFolder: return "it is a folder, not a file";
      case FileKindError::kFifo: return "it is a FIFO (named pipe), not a regular file; name a file";
      case FileKindError::kDevice: return "it is a device, not a regular file; name a file";
      case FileKindError::kSocket: return "it is a socket, not a regular file; name a file";
      case FileKindError::kOther: break;
    }
    return "it is not a regular file; name a file";
  }
};

constexpr size_t kBlockBytes = size_t{1} << 20;

#ifdef _WIN32
// The conditions readers test for as portable codes; any other error keeps
// its Windows number.
std::error_code LastError() {
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    default:
      return {static_cast<int>(code), std::system_category()};
  }
}
#else
std::error_code LastError() { return {errno, std::generic_category()}; }
#endif

#ifndef _WIN32
std::error_code KindOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return FileKindError::kFolder;
  if (S_ISFIFO(mode)) return FileKindError::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKindError::kDevice;
  if (S_ISSOCK(mode)) return FileKindError::kSocket;
  return FileKindError::kOther;
}
#endif

}  // namespace

const std::error_category& FileKindCategory() {
  static const FileKindCategoryImpl category;
  return category;
}

std::error_code make_error_code(FileKindError error) { return {static_cast<int>(error), FileKindCategory()}; }

#ifdef _WIN32

RegularFileReader::~RegularFileReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::error_code RegularFileReader::Open(const std::filesystem::path& path) {
  // Backup semantics let a folder open too, so that it is told apart; the
  // kind is then taken from the open handle, so a name changed in between
  // cannot slip a pipe or a device (\\.\pipe\..., CON) past the check.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::error_code error;
  BY_HANDLE_FILE_INFORMATION information{};
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
      if (!GetFileInformationByHandle(file, &information)) {
        error = LastError();
      } else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = FileKindError::kFolder;
      }
      break;
    case FILE_TYPE_PIPE: error = FileKindError::kFifo; break;
    case FILE_TYPE_CHAR: error = FileKindError::kDevice; break;
    default: error = FileKindError::kOther; break;
  }
  if (error) {
    CloseHandle(file);
    return error;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = (uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
  return {};
}

std::error_code RegularFileReader::Read(char* buffer, size_t capacity, size_t& got) {
  got = 0;
  // ReadFile counts in a DWORD.
  const DWORD chunk = static_cast<DWORD>(std::min<size_t>(capacity, size_t{1} << 30));
  DWORD count = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &count, nullptr)) return LastError();
  got = count;
  return {};
}

#else

RegularFileReader::~RegularFileReader() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::error_code RegularFileReader::Open(const std::filesystem::path& path) {
  // Looked at before opening, because opening a device can itself act; and
  // again on the open file, because the name may change in between. A FIFO
  // opened without blocking is then refused before anything waits on it.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return LastError();
  if (std::error_code kind = KindOf(named.st_mode)) return kind;
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return LastError();
  struct stat opened {};
  std::error_code error;
  if (::fstat(file, &opened) != 0) {
    error = LastError();
  } else {
    error = KindOf(opened.st_mode);
  }
  if (error) {
    ::close(file);
    return error;
  }
  handle_ = file;
  size_ = static_cast<uint64_t>(std::max<off_t>(opened.st_size, 0));
  return {};
}

std::error_code RegularFileReader::Read(char* buffer, size_t capacity, size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t count = ::read(static_cast<int>(handle_), buffer, capacity);
    if (count >= 0) {
      got = static_cast<size_t>(count);
      return {};
    }
    if (errno != EINTR) return LastError();
  }
}

#endif

std::error_code ReadRegularFile(const std::filesystem::path& path, std::string& contents, size_t max_bytes) {
  contents.clear();
  RegularFileReader file;
  if (std::error_code error = file.Open(path)) return error;
  std::string bytes;
  // Room for the whole file and one byte more, to see its end without
  // growing; a file that grew meanwhile is read on in blocks.
  const uint64_t expected = std::min<uint64_t>(file.size(), max_bytes - 1) + 1;
  bytes.reserve(static_cast<size_t>(expected));
  while (bytes.size() < max_bytes) {
    const size_t start = bytes.size();
    const size_t block = start < expected ? static_cast<size_t>(expected) - start : kBlockBytes;
    bytes.resize(start + std::min(block, max_bytes - start));
    size_t got = 0;
    if (std::error_code error = file.Read(bytes.data() + start, bytes.size() - start, got)) return error;
    bytes.resize(start + got);
    if (got == 0) break;
  }
  contents = std::move(bytes);
  return {};
}

}  // namespace tw::automation
