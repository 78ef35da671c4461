// File steps of the host's own, all through the system's one file writer.
#pragma once

#include <filesystem>
#include <functional>

namespace tw::app {

// Replaces `to` with a copy of `from` in one step, so a reader never sees a
// half-copied list: the copy is written to a temporary file of its own
// beside `to` (never a link planted there) and renamed over it. `from` must
// be a regular file. Throws std::runtime_error naming both files and the
// first failure; `to` is then unchanged and no temporary is left.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes a new file at `target` with `build`, given a path in a private folder
// beside `target` to create the file at (SQLite writes by name), and moves
// it into place only when `build` returns: replacing a file at `target` when
// `replace`, otherwise throwing std::runtime_error if one has appeared. When
// `build` throws, nothing is left behind and `target` is unchanged.
void BuildFileAtomically(const std::filesystem::path& target, bool replace,
                         const std::function<void(const std::filesystem::path&)>& build);

}  // namespace tw::app
