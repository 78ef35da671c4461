// The component's one seam for writing files. Every file the component
// writes replaces its target whole and atomically: readers see either the
// previous file or the new one, never a partly written file.
//
// The operating-system calls sit behind the abstract FileSystem so that tests
// can inject a failure at any step; DefaultFileSystem() is the real one.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace tw::system {

// An open file being written. Not thread-safe; used by one writer.
class WritableFile {
 public:
  virtual ~WritableFile() = default;

  // Appends `data` at the end of the file.
  virtual std::error_code Append(std::string_view data) = 0;
  // Pushes what was appended to stable storage.
  virtual std::error_code Sync() = 0;
  // Closes the file; further calls are not allowed. A file that is destroyed
  // without Close() is closed silently.
  virtual std::error_code Close() = 0;
};

// The file operations the component needs from the operating system.
// Implementations are safe to call from any thread.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates a new, empty file with a name of its own in the folder of
  // `target`, never one that exists already, and reports its path.
  virtual std::error_code NewTemporaryFileBeside(const std::filesystem::path& target,
                                                 std::filesystem::path& temporary_path,
                                                 std::unique_ptr<WritableFile>& file) = 0;
  // Renames `from` to `to`, replacing `to` in one step if it exists.
  virtual std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual std::error_code RemoveFile(const std::filesystem::path& path) = 0;
};

// The operating system's file system. The instance lives for the process.
FileSystem& DefaultFileSystem();

// Replaces the file at `target` with `contents`: writes a temporary file
// beside it, syncs it and renames it over `target`. On failure the temporary
// file is removed, the previous file at `target` (if any) is left as it was,
// and AutomationError 75 (Path/File access error) is raised with a
// description naming `target` and the operating system's reason.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           FileSystem& file_system = DefaultFileSystem());

}  // namespace tw::system
