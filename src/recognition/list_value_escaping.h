// How values are placed between the single quotes of a list file's row line.
// Everything written is ASCII, so a file reads back the same whatever code
// page the reading machine uses.
#pragma once

#include <string>
#include <string_view>

namespace tw::recognition {

// An account value: every "&" becomes one blank and every "'" becomes
// "&apos;" (the long-standing escaping that stored lists rely on); further,
// so that the file always reads back, "<" becomes "&lt;", '"' becomes
// "&quot;", and control characters and every character outside ASCII become
// decimal character references ("&#9;", "&#233;", "&#128512;"). Each
// ill-formed UTF-8 sequence is written as U+FFFD, as the runtime decodes it.
// ">" stays as it is.
// The NUL character is written as "&#0;" but does not read back.
std::string EscapeAccountValue(std::string_view utf8);

// A database name: "&", "'", "<" and '"' become "&amp;", "&apos;", "&lt;"
// and "&quot;"; control and non-ASCII characters are written as in
// EscapeAccountValue; everything else is written unchanged.
std::string EscapeDatabaseName(std::string_view utf8);

}  // namespace tw::recognition
