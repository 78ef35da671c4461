// What the file writer's portable and operating-system parts share: how a
// failed write is reported, the names of temporary files and folders, and
// the few system calls that file_writer_posix.cpp and file_writer_win32.cpp
// each supply for the portable steps in file_writer.cpp.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace tw::system {

// Raises AutomationError 75 (Path/File access error) from `source`, naming
// `target` and the reason, and saying that the previous file is unchanged.
[[noreturn]] void RaiseWriteFailure(const std::filesystem::path& target, std::error_code error,
                                    std::string_view source);

// Tries of fresh temporary names before giving up.
inline constexpr int kNameAttempts = 100;
// A temporary this long untouched, whose process is gone, is a leftover.
inline constexpr auto kStaleAfter = std::chrono::minutes(10);

// A fresh temporary name beside `target` of the pattern in file_writer.h for
// the process `process_id`; not yet created.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target, long process_id);

// The process id in a file name of the temporary pattern; 0 for any other
// name.
long TemporaryOwner(std::string_view name);

// Calls `make` with fresh temporary names beside `target` until it creates
// one (then `made` holds that name), fails for another reason than a taken
// name (file_exists), or kNameAttempts names were taken; returns its last
// error.
std::error_code MakeUnderFreshName(const std::filesystem::path& target,
                                   const std::function<std::error_code(const std::filesystem::path&)>& make,
                                   std::filesystem::path& made);

// Supplied by each operating system's side:

// The calling process's id, as temporary names carry it.
long CurrentProcessId();

// Creates the folder `path` for the writer alone; file_exists when the name
// is taken by anything, a link included.
std::error_code MakePrivateFolder(const std::filesystem::path& path);

// Pushes the finished file at `path`, opened without following a link, to
// stable storage.
std::error_code SyncFinishedFile(const std::filesystem::path& path);

}  // namespace tw::system
