// File steps of the host's own.
#pragma once

#include <filesystem>

namespace tw::app {

// Replaces `to` with a copy of `from` in one step, so a reader never sees a
// half-copied list. Throws std::runtime_error naming both files.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tw::app
