/*
 * Gets contents under a target name in two steps: the bytes are written, synced and closed under a
 * temporary name in the target's folder, then a rename or a hard link gives them the target's
 * name. The replacing and the creating functions share WriteTemporaryBeside for the first step and
 * differ in the second. MoveIntoPlace does the sync and the second step for a file finished inside
 * a PrivateFolderBeside. Temporary names are built and parsed here side by side, because leftovers
 * are recognised by exactly the form that was generated.
 */
#include "system/file_writer.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <string>

#include "automation/error.h"
#include "system/file_writer_failure.h"

namespace tw::system {
namespace {

// Null selects the operating system's file system. Stale clearing, private folders and
// SyncFinishedFile do not go through this pointer, so an injected file system never sees them.
std::atomic<FileSystem*> file_system_for_testing{nullptr};

constexpr std::string_view kTemporaryMark = ".tagwright-";
constexpr std::string_view kTemporaryEnd = ".tmp";

// Empty text fails too, which keeps an empty process id away from std::stol, where it would throw.
bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

using NextPiece = std::function<std::string_view()>;
// Appends the contents to the open file; the first failure ends it.
using AppendContents = std::function<std::error_code(WritableFile&)>;

// Writes, syncs and closes `file`; the first failure wins.
std::error_code WriteWhole(WritableFile& file, const AppendContents& append) {
  // Close runs even after a failed append or sync, but its error counts only when both succeeded.
  // If `append` raises, Close is skipped and the file's destructor closes it.
  std::error_code error = append(file);
  if (!error) error = file.Sync();
  const std::error_code close_error = file.Close();
  return error ? error : close_error;
}

AppendContents AppendWhole(std::string_view contents) {
  return [contents](WritableFile& file) { return file.Append(contents); };
}

// Each piece is written before the next is asked for, so the source may reuse one buffer.
// `next_piece` is held by reference and must outlive the returned function.
AppendContents AppendPieces(const NextPiece& next_piece) {
  return [&next_piece](WritableFile& file) {
    std::error_code error;
    for (std::string_view piece = next_piece(); !error && !piece.empty(); piece = next_piece()) {
      error = file.Append(piece);
    }
    return error;
  };
}

// A complete, synced temporary file beside `target`; raises when it cannot
// be written, leaving nothing behind.
std::filesystem::path WriteTemporaryBeside(const std::filesystem::path& target, const AppendContents& append,
                                           FileSystem& file_system, std::string_view source) {
  // A bare name such as "list.txt" has an empty parent path, which stands for the current folder.
  RemoveStaleTemporaries(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
  std::filesystem::path temporary_path;
  std::unique_ptr<WritableFile> file;
  if (std::error_code error = file_system.NewTemporaryFileBeside(target, temporary_path, file)) {
    RaiseWriteFailure(target, error, source);
  }
  std::error_code error;
  try {
    error = WriteWhole(*file, append);
  } catch (...) {
    // The file must be closed before it is removed: the Windows side opens it without sharing, so
    // deleting it while the handle is open would fail.
    file.reset();
    file_system.RemoveFile(temporary_path);
    throw;
  }
  file.reset();
  if (error) {
    // Best effort: the reason worth reporting is the first failure.
    file_system.RemoveFile(temporary_path);
    RaiseWriteFailure(target, error, source);
  }
  return temporary_path;
}

}  // namespace

// For "out/list.txt" and process 42 this gives "out/.list.txt.tagwright-42-" plus 16 hex digits
// and ".tmp". Staying in the target's folder lets the later rename or link work within one file
// system.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target, long process_id) {
  // A plain engine per thread: it needs no destructor, which threads of a
  // Windows DLL must not leave behind.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  // The longest result is 20 characters for a 64-bit long, a dash, 16 digits and the terminator,
  // 38 in all. The zero padding matters, as TemporaryOwner accepts exactly 16 digits.
  char unique[48];
  std::snprintf(unique, sizeof unique, "%ld-%016llx", process_id, static_cast<unsigned long long>(generator()));
  // Through UTF-8, so that no name passes through a narrow code page.
  const std::u8string file_name = target.filename().u8string();
  std::u8string name(1, u8'.');
  name.append(file_name);
  for (std::string_view part : {kTemporaryMark, std::string_view(unique), kTemporaryEnd}) {
    name.append(part.begin(), part.end());
  }
  std::filesystem::path candidate = target;
  candidate.replace_filename(std::filesystem::path(name));
  return candidate;
}

long TemporaryOwner(std::string_view name) {
  for (std::string_view suffix : {"-journal", "-wal", "-shm"}) {
    if (name.ends_with(suffix)) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  if (!name.starts_with('.') || !name.ends_with(kTemporaryEnd)) return 0;
  name.remove_suffix(kTemporaryEnd.size());
  // The last mark counts, since the target's own name may contain the same text. In
  // ".a.tagwright-12-0123456789abcdef.tmp-wal" the mark is at 2 once the endings are off, and the
  // result is 12.
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return 0;  // "." and at least one character of the target
  const std::string_view unique = name.substr(mark + kTemporaryMark.size());
  const size_t dash = unique.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view pid = unique.substr(0, dash);
  const std::string_view random = unique.substr(dash + 1);
  // Nine digits at most keep the value within a 32-bit long, so std::stol cannot overflow.
  if (!AllOf(pid, "0123456789") || pid.size() > 9 || random.size() != 16 || !AllOf(random, "0123456789abcdef")) {
    return 0;
  }
  return std::stol(std::string(pid));
}

// `make` has to create the name exclusively and answer file_exists when it is taken; that answer
// alone leads to another try. `made` is untouched on failure.
std::error_code MakeUnderFreshName(const std::filesystem::path& target,
                                   const std::function<std::error_code(const std::filesystem::path&)>& make,
                                   std::filesystem::path& made) {
  std::error_code error;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path candidate = TemporaryNameBeside(target, CurrentProcessId());
    error = make(candidate);
    if (!error) {
      made = std::move(candidate);
      return {};
    }
    // Another error, such as a missing folder, would meet every further name as well.
    if (error != std::errc::file_exists) break;
  }
  return error;
}

// The message promises an unchanged previous file, so call this only while the target has not been
// replaced.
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

namespace {

void ReplaceWith(const std::filesystem::path& target, const AppendContents& append, FileSystem& file_system,
                 std::string_view source) {
  const std::filesystem::path temporary_path = WriteTemporaryBeside(target, append, file_system, source);
  // After a successful rename the temporary name no longer exists, so only the failure path
  // removes it.
  if (std::error_code error = file_system.RenameFile(temporary_path, target)) {
    file_system.RemoveFile(temporary_path);
    RaiseWriteFailure(target, error, source);
  }
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents, FileSystem& file_system,
                           std::string_view source) {
  ReplaceWith(target, AppendWhole(contents), file_system, source);
}

void ReplaceFileAtomicallyInPieces(const std::filesystem::path& target, const NextPiece& next_piece,
                                   FileSystem& file_system, std::string_view source) {
  ReplaceWith(target, AppendPieces(next_piece), file_system, source);
}

std::optional<std::filesystem::path> CreateNewFileAtomically(const std::function<std::filesystem::path(int)>& name_for, int attempts,
                                              std::string_view contents, std::string_view source,
                                                             FileSystem& file_system) {
  // The first name also fixes the folder and the stem of the temporary file. The contents are
  // written once, and later attempts only try to link that same file under other names.
  const std::filesystem::path first = name_for(1);
  const std::filesystem::path temporary_path = WriteTemporaryBeside(first, AppendWhole(contents), file_system, source);
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const std::filesystem::path target = attempt == 1 ? first : name_for(attempt);
    const std::error_code error = file_system.LinkFile(temporary_path, target);
    if (!error) {
      // After a hard link this drops the extra name. Where LinkFile fell back to a rename, the
      // name is already gone and the resulting error is ignored.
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

PrivateFolderBeside::PrivateFolderBeside(const std::filesystem::path& target, std::string_view source) {
  RemoveStaleTemporaries(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
  // If this raises, the destructor does not run, but then no folder was made either.
  if (std::error_code error = MakeUnderFreshName(target, MakePrivateFolder, path_)) {
    RaiseWriteFailure(target, error, source);
  }
}

PrivateFolderBeside::~PrivateFolderBeside() {
  // Taking an error code keeps a failed removal from throwing out of the destructor; what remains
  // fits the temporary pattern and can be cleared by a later run.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& target, bool replace,
                   std::string_view source) {
  // The sync comes before the name changes; otherwise a power cut could leave the target's name on
  // a file whose data never reached the disk.
  if (std::error_code error = SyncFinishedFile(finished)) RaiseWriteFailure(target, error, source);
  FileSystem& file_system = DefaultFileSystem();
  const std::error_code error =
      replace ? file_system.RenameFile(finished, target) : file_system.LinkFile(finished, target);
  // A taken name is an ordinary answer only when not replacing; the same code from a rename is
  // raised as a failure.
  if (error == std::errc::file_exists && !replace) return false;
  if (error) RaiseWriteFailure(target, error, source);
  return true;
}

}  // namespace tw::system
