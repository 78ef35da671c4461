#include "system/file_writer.h"

#include <atomic>
#include <string>

#include "automation/error.h"
#include "system/file_writer_failure.h"

namespace tw::system {
namespace {

std::atomic<FileSystem*> file_system_for_testing{nullptr};

// Writes, syncs and closes `file`; the first failure wins.
std::error_code WriteWhole(WritableFile& file, std::string_view contents) {
  std::error_code error = file.Append(contents);
  if (!error) error = file.Sync();
  const std::error_code close_error = file.Close();
  return error ? error : close_error;
}

// A complete, synced temporary file beside `target`; raises when it cannot
// be written, leaving nothing behind.
std::filesystem::path WriteTemporaryBeside(const std::filesystem::path& target, std::string_view contents,
                                           FileSystem& file_system, std::string_view source) {
  RemoveStaleTemporaries(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
  std::filesystem::path temporary_path;
  std::unique_ptr<WritableFile> file;
  if (std::error_code error = file_system.NewTemporaryFileBeside(target, temporary_path, file)) {
    RaiseWriteFailure(target, error, source);
  }
  const std::error_code error = WriteWhole(*file, contents);
  file.reset();
  if (error) {
    // Best effort: the reason worth reporting is the first failure.
    file_system.RemoveFile(temporary_path);
    RaiseWriteFailure(target, error, source);
  }
  return temporary_path;
}

}  // namespace

void RaiseWriteFailure(const std::filesystem::path& target, std::error_code error, std::string_view source) {
  const std::u8string path = target.u8string();
  automation::Raise(automation::vberr::kPathFileAccess, std::string(source),
                    "Cannot write the file \"" + std::string(path.begin(), path.end()) + "\": " + error.message() +
                        ". The previous file, if any, is unchanged.");
}

FileSystem& DefaultFileSystem() {
  FileSystem* injected = file_system_for_testing.load();
  return injected ? *injected : OperatingSystemFileSystem();
}

void SetFileSystemForTesting(FileSystem* file_system) { file_system_for_testing.store(file_system); }

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents, FileSystem& file_system,
                           std::string_view source) {
  const std::filesystem::path temporary_path = WriteTemporaryBeside(target, contents, file_system, source);
  if (std::error_code error = file_system.RenameFile(temporary_path, target)) {
    file_system.RemoveFile(temporary_path);
    RaiseWriteFailure(target, error, source);
  }
}

std::optional<std::filesystem::path> CreateNewFileAtomically(const std::function<std::filesystem::path(int)>& name_for, int attempts,
                                              std::string_view contents, std::string_view source,
                                                             FileSystem& file_system) {
  const std::filesystem::path first = name_for(1);
  const std::filesystem::path temporary_path = WriteTemporaryBeside(first, contents, file_system, source);
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const std::filesystem::path target = attempt == 1 ? first : name_for(attempt);
    const std::error_code error = file_system.LinkFile(temporary_path, target);
    if (!error) {
      file_system.RemoveFile(temporary_path);
      return target;
    }
    if (error != std::errc::file_exists) {
      file_system.RemoveFile(temporary_path);
      RaiseWriteFailure(target, error, source);
    }
  }
  file_system.RemoveFile(temporary_path);
  return std::nullopt;
}

}  // namespace tw::system
