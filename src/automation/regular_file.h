// Reads of files named by a person or a configuration (lists, settings,
// answer files, CSV, mail). Only regular files are read: a FIFO, a device,
// a socket or a folder at the name is refused at once, so a wrong name can
// neither hang the reader waiting for a writer nor feed it an endless
// stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace tw::automation {

// Why a name that exists was not read. Messages read as the end of a
// sentence such as "Cannot read \"x\": <message>".
enum class FileKindError {
  kFolder = 1,
  kFifo,
  kDevice,
  kSocket,
  kOther,
};
const std::error_category& FileKindCategory();
std::error_code make_error_code(FileKindError error);

// One regular file open for reading. Not thread-safe; used by one reader.
class RegularFileReader {
 public:
  RegularFileReader() = default;
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // Opens the regular file at `path` (symbolic links are followed). Returns
  // a FileKindError for a name that is not a regular file, or the operating
  // system's error (not found, permission denied, ...). Never blocks on a
  // FIFO or device.
  std::error_code Open(const std::filesystem::path& path);
  // The file's size when it was opened; it may grow or shrink since.
  uint64_t size() const { return size_; }
  // Reads up to `capacity` bytes into `buffer`; `got` is 0 at the end.
  std::error_code Read(char* buffer, size_t capacity, size_t& got);

 private:
  intptr_t handle_ = -1;
  uint64_t size_ = 0;
};

// Reads the regular file at `path` into `contents`, at most `max_bytes` of
// it. Errors as RegularFileReader::Open, or a read error; `contents` is then
// left empty. Safe to call from any thread.
std::error_code ReadRegularFile(const std::filesystem::path& path, std::string& contents,
                                size_t max_bytes = std::numeric_limits<size_t>::max());

}  // namespace tw::automation

template <>
struct std::is_error_code_enum<tw::automation::FileKindError> : std::true_type {};
