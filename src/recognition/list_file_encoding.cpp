#include "recognition/list_file_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "automation/unicode.h"

namespace tw::recognition {
namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0xA0 to 0xFF equal
// their code points.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t NextCodePoint(std::string_view utf8, size_t& position) {
  const auto lead = static_cast<unsigned char>(utf8[position]);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  // Length of the sequence, payload bits of the lead byte, and the smallest
  // code point that needs this length (anything below is an overlong form).
  size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++position;
    return kNotUtf8;
  }
  if (utf8.size() - position < length) {
    ++position;
    return kNotUtf8;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[position + i]);
    if (!automation::IsUtf8ContinuationByte(byte)) {
      ++position;
      return kNotUtf8;
    }
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    ++position;
    return kNotUtf8;
  }
  position += length;
  return code_point;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t position = 0;
  while (position < bytes.size()) {
    // List files are nearly all ASCII: eight bytes are checked at once.
    uint64_t eight = 0;
    if (bytes.size() - position >= sizeof eight) {
      std::memcpy(&eight, bytes.data() + position, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        position += sizeof eight;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[position]) < 0x80) {
      ++position;  // the common case, kept out of the decoder
    } else if (NextCodePoint(bytes, position) == kNotUtf8) {
      return false;
    }
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte < 0xA0) {
      automation::AppendUtf8(out, kWindows1252High[byte - 0x80]);
    } else {
      automation::AppendUtf8(out, byte);
    }
  }
  return out;
}

}  // namespace tw::recognition
