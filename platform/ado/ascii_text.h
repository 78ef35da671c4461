// ASCII-only text helpers of the mail stand-in: mail headers, charsets and
// HTML names compare without regard to case, and only in ASCII.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::ado {

// The blanks between and around header words, statement words and values.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `text` without blanks at either end.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace tw::platform::ado
