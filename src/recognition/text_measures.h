// Quick measures of UTF-8 text that the matcher takes often.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw::recognition {

inline bool IsAscii(std::string_view text) {
  unsigned char seen = 0;
  for (const char byte : text) seen |= static_cast<unsigned char>(byte);
  return seen < 0x80;
}

// UTF-16 units of well-formed UTF-8: one per character, two for those
// beyond the Basic Multilingual Plane (four-byte sequences).
inline uint32_t Utf16Units(std::string_view utf8) {
  uint32_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0;
  }
  return units;
}

}  // namespace tw::recognition
