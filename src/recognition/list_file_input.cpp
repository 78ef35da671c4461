/*
 * Opens and reads list files, turning the error codes of RegularFileReader into raised errors
 * whose text starts with CannotRead. A caller passes the same reader to OpenListFile first and
 * then to ReadListFile, until that returns 0.
 */
#include "recognition/list_file_input.h"

#include <system_error>

#include "automation/error.h"

namespace tw::recognition {
namespace {

using automation::Raise;
namespace vberr = automation::vberr;

using automation::kComponentErrorSource;

}  // namespace

std::string CannotRead(const std::filesystem::path& path) {
  return "Cannot read the list file \"" + ListPathText(path) + "\": ";
}

std::string ListPathText(const std::filesystem::path& path) {
  // u8string gives char8_t units, which a std::string does not accept directly, so the bytes are
  // copied over unchanged.
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

void OpenListFile(const std::filesystem::path& path, automation::RegularFileReader& file) {
  const std::error_code error = file.Open(path);
  if (!error) return;
  // Only a missing file gets its own number and advice; any other fault falls through to the
  // access error below.
  if (error == std::errc::no_such_file_or_directory) {
    Raise(vberr::kFileNotFound, kComponentErrorSource,
          CannotRead(path) + "the file does not exist. Make the lists with tagwright init, or copy them into " +
              ListPathText(path.parent_path()) + ".");
  }
  Raise(vberr::kPathFileAccess, kComponentErrorSource, CannotRead(path) + error.message() + ".");
}

size_t ReadListFile(const std::filesystem::path& path, automation::RegularFileReader& file, char* buffer,
                    size_t capacity) {
  size_t got = 0;
  if (const std::error_code error = file.Read(buffer, capacity, got)) {
    Raise(vberr::kPathFileAccess, kComponentErrorSource, CannotRead(path) + error.message() + ".");
  }
  return got;
}

}  // namespace tw::recognition
