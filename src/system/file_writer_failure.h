// How the file writer reports a failed write; shared by its portable and
// operating-system parts.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tw::system {

// Raises AutomationError 75 (Path/File access error) from `source`, naming
// `target` and the reason, and saying that the previous file is unchanged.
[[noreturn]] void RaiseWriteFailure(const std::filesystem::path& target, std::error_code error,
                                    std::string_view source);

}  // namespace tw::system
