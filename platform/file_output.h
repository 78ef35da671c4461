// Whole-file writes for the stand-ins' saved outputs, through the system's
// one file writer (system/file_writer.h): a reader never sees a partly
// written file, and a failed write leaves the previous file as it was.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw::platform {

// Replaces `target` (or creates it) with `contents`. Raises AutomationError
// 75 naming `target` and the system's reason when the write fails; the
// previous file is then left as it was. `source` is the error's source.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           std::string_view source);

// Creates `target` with `contents` only when no file is there; returns false
// (writing nothing) when one is. Raises 75 like above.
bool CreateFileAtomically(const std::filesystem::path& target, std::string_view contents, std::string_view source);

// Creates a file that did not exist before, never replacing one. The name is
// `stem` + `extension`, or `stem` + "-2" + `extension`, "-3", ... when the
// earlier names are taken. Returns the path written. Raises 75 like above.
std::filesystem::path CreateUniqueFileAtomically(const std::filesystem::path& folder, std::string_view stem,
                                                 std::string_view extension, std::string_view contents,
                                                 std::string_view source);

}  // namespace tw::platform
