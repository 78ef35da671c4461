// ASCII-only text helpers of the mail stand-in: mail headers, charsets and
// HTML names compare without regard to case, and only in ASCII.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::ado {

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace tw::platform::ado
