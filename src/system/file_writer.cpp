#include "system/file_writer.h"

#include <string>

#include "automation/error.h"

namespace tw::system {
namespace {

std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

[[noreturn]] void RaiseWriteFailure(const std::filesystem::path& target, std::error_code error) {
  automation::Raise(automation::vberr::kPathFileAccess, "Tagwright",
                    "Cannot write the file \"" + PathText(target) + "\": " + error.message() +
                        ". The previous file, if any, is unchanged.");
}

// Writes, syncs and closes `file`; the first failure wins.
std::error_code WriteWhole(WritableFile& file, std::string_view contents) {
  std::error_code error = file.Append(contents);
  if (!error) error = file.Sync();
  const std::error_code close_error = file.Close();
  return error ? error : close_error;
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           FileSystem& file_system) {
  std::filesystem::path temporary_path;
  std::unique_ptr<WritableFile> file;
  if (std::error_code error = file_system.NewTemporaryFileBeside(target, temporary_path, file)) {
    RaiseWriteFailure(target, error);
  }
  std::error_code error = WriteWhole(*file, contents);
  file.reset();
  if (!error) error = file_system.RenameFile(temporary_path, target);
  if (error) {
    // Best effort: the reason worth reporting is the first failure.
    file_system.RemoveFile(temporary_path);
    RaiseWriteFailure(target, error);
  }
}

}  // namespace tw::system
