// What the file writer's portable and operating-system parts share: how a
// failed write is reported, and the names of temporary files and folders.
#pragma once

#include <chrono>
#include <filesystem>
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

}  // namespace tw::system
