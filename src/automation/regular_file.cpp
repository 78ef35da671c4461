#include "automation/regular_file.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <cstdio>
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

std::error_code LastError() { return {errno, std::generic_category()}; }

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

// Windows has no FIFOs or devices at ordinary paths; the kind is checked by
// name and the file read through the C library.
RegularFileReader::~RegularFileReader() {
  if (handle_ != -1) std::fclose(reinterpret_cast<FILE*>(handle_));
}

std::error_code RegularFileReader::Open(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return error;
  if (status.type() == std::filesystem::file_type::directory) return FileKindError::kFolder;
  if (status.type() != std::filesystem::file_type::regular) return FileKindError::kOther;
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return LastError();
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = std::filesystem::file_size(path, error);
  return {};
}

std::error_code RegularFileReader::Read(char* buffer, size_t capacity, size_t& got) {
  FILE* file = reinterpret_cast<FILE*>(handle_);
  got = std::fread(buffer, 1, capacity, file);
  if (got == 0 && std::ferror(file)) return std::make_error_code(std::errc::io_error);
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
