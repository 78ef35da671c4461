// The one seam through which Tagwright writes files: the component's lists,
// the stand-ins' workbooks, documents, journal entries and mail, and the
// host's own files. Every file replaces its target whole and atomically:
// readers see either the previous file or the new one, never a partly
// written file, and a failed or killed write leaves the previous file as it
// was.
//
// The bytes go to a temporary file beside the target (created exclusively,
// never through a symbolic link), which is synced and then renamed over the
// target. A rename replaces a symbolic link planted at the target itself;
// it never writes through it. Temporary names follow one pattern,
//   "." + target file name + ".tagwright-" + process id + "-" + 16 hex digits + ".tmp"
// (SQLite may add "-journal", "-wal" or "-shm"), so that a later run can
// tell what a killed run left behind and clear it, and nothing else.
//
// The operating-system calls sit behind the abstract FileSystem so that tests
// can inject a failure at any step; DefaultFileSystem() is the real one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

// The file operations the writers need from the operating system.
// Implementations are safe to call from any thread.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates a new, empty file with a temporary name of the pattern above in
  // the folder of `target`, never one that exists already and never through
  // a symbolic link, and reports its path.
  virtual std::error_code NewTemporaryFileBeside(const std::filesystem::path& target,
                                                 std::filesystem::path& temporary_path,
                                                 std::unique_ptr<WritableFile>& file) = 0;
  // Renames `from` to `to`, replacing `to` in one step if it exists.
  virtual std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gives `from` the second name `to`; fails with file_exists when `to` is
  // taken, so two writers can never take one name.
  virtual std::error_code LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual std::error_code RemoveFile(const std::filesystem::path& path) = 0;
};

// The operating system's file system. The instance lives for the process.
FileSystem& OperatingSystemFileSystem();

// The file system the writers use: the operating system's, unless a test has
// put another in its place (SetFileSystemForTesting).
FileSystem& DefaultFileSystem();

// Makes DefaultFileSystem() return `file_system` (null: the real one again),
// so that a test can make every writer of the process meet a failure. Not to
// be called while another thread writes.
void SetFileSystemForTesting(FileSystem* file_system);

// Replaces the file at `target` with `contents`: writes a temporary file
// beside it, syncs it and renames it over `target`. Stale temporaries that
// killed runs left in the folder are cleared first. On failure the
// temporary file is removed, the previous file at `target` (if any) is left
// as it was, and AutomationError 75 (Path/File access error) is raised from
// `source` with a description naming `target` and the first failure's
// reason.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           FileSystem& file_system = DefaultFileSystem(), std::string_view source = "Tagwright");

// The same for contents too large to hold at once: `next_piece` gives them
// piece by piece and an empty piece at their end. When it raises, the
// temporary file is removed, the previous file left as it was, and its
// error passes on.
void ReplaceFileAtomicallyInPieces(const std::filesystem::path& target,
                                   const std::function<std::string_view()>& next_piece,
                                   FileSystem& file_system = DefaultFileSystem(), std::string_view source = "Tagwright");

// Writes `contents` as a new file at the first of name_for(1), name_for(2),
// ... name_for(attempts) that no file holds, never replacing one, and
// returns that path; nullopt, writing nothing, when every name is taken.
// All names must lie in one folder. Raises 75 like ReplaceFileAtomically.
std::optional<std::filesystem::path> CreateNewFileAtomically(const std::function<std::filesystem::path(int)>& name_for, int attempts,
                                              std::string_view contents, std::string_view source = "Tagwright",
                                              FileSystem& file_system = DefaultFileSystem());

// A folder of the writer's own beside `target` (mode 0700, a temporary name
// of the pattern above) for tools that write files by name themselves
// (libxlsxwriter, SQLite): nobody else can plant a link in it. Removed with
// its contents when the object goes.
class PrivateFolderBeside {
 public:
  // Clears stale temporaries beside `target`, then makes the folder. Raises
  // 75 from `source` naming `target` when it cannot be made.
  PrivateFolderBeside(const std::filesystem::path& target, std::string_view source = "Tagwright");
  ~PrivateFolderBeside();
  PrivateFolderBeside(const PrivateFolderBeside&) = delete;
  PrivateFolderBeside& operator=(const PrivateFolderBeside&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Moves `finished`, a complete file in a PrivateFolderBeside(target), to
// `target`: syncs it, then renames it over `target` (`replace`), or gives it
// the name only when no file holds it (otherwise returns false and leaves
// `target` alone). Raises 75 from `source` naming `target` when it fails.
bool MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& target, bool replace,
                   std::string_view source = "Tagwright");

// Removes from `folder` what killed runs of any writer left: names of the
// temporary pattern whose process is gone and that have not changed for ten
// minutes, regular files and folders of the current user only, never a
// symbolic link. Failures are ignored: the next run tries again.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tw::system
