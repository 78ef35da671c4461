// Text encodings met in list files. Files the component writes are pure
// ASCII; files written by other tools may hold 8-bit ANSI text (Windows-1252)
// with no encoding declaration, so a reader has to tell the two apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::recognition {

// Returned by NextCodePoint for bytes that are not a well-formed UTF-8
// sequence (overlong forms, surrogates and values above U+10FFFF included).
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Decodes the character that starts at `position` and moves `position` past
// it; for a malformed sequence returns kNotUtf8 and moves one byte.
// Requires position < utf8.size().
char32_t NextCodePoint(std::string_view utf8, size_t& position);

// True when all of `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Converts Windows-1252 text to UTF-8. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same value, as Windows itself converts them.
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace tw::recognition
