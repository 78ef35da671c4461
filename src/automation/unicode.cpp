#include "automation/unicode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "automation/unicode_case_table.h"

namespace tw::automation {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Decodes the character at p (p < end) into *cp and returns its length in
// bytes. An ill-formed sequence yields U+FFFD for its maximal subpart: the
// lead byte and the continuation bytes that were still acceptable.
size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* cp) {
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  int continuation_count;
  char32_t value;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation_count = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation_count = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation_count = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    *cp = kReplacement;
    return 1;
  }
  size_t length = 1;
  for (int i = 0; i < continuation_count; ++i) {
    if (p + length >= end || p[length] < low || p[length] > high) {
      *cp = kReplacement;
      return length;
    }
    value = (value << 6) | (p[length] & 0x3F);
    ++length;
    low = 0x80;
    high = 0xBF;
  }
  *cp = value;
  return length;
}

size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

size_t Utf16UnitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Number of leading bytes below 0x80, checked eight at a time.
size_t AsciiRunLength(const unsigned char* p, size_t size) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    const uint64_t high = word & kHighBits;
    if (high == 0) continue;
    if constexpr (std::endian::native == std::endian::little) {
      return i + static_cast<size_t>(std::countr_zero(high)) / 8;
    }
    break;
  }
  while (i < size && p[i] < 0x80) ++i;
  return i;
}

// Lower-cases eight ASCII bytes at once: a byte gets 0x20 added exactly when
// it lies in 'A'..'Z'. The sums only carry out of bytes of 0x80 or more, so
// every byte below the lowest such byte comes out right.
uint64_t LowercaseAsciiWord(uint64_t word) {
  const uint64_t above_z = word + kOnes * (0x7F - 'Z');
  const uint64_t from_a = word + kOnes * (0x80 - 'A');
  const uint64_t upper = from_a & ~above_z & kHighBits;
  return word | (upper >> 2);
}

template <typename Unit>
Unit LowercaseAscii(Unit c) {
  return static_cast<Unit>(c + ((static_cast<unsigned>(c) - 'A' < 26u) ? 0x20 : 0));
}

// Walks the characters that begin in [from, limit) and returns the UTF-16
// units they make; a character may extend past limit.
size_t CountUnits(const unsigned char* text, size_t size, size_t from, size_t limit) {
  size_t units = 0;
  size_t pos = from;
  while (pos < limit) {
    const size_t run = AsciiRunLength(text + pos, limit - pos);
    pos += run;
    units += run;
    if (pos >= limit) break;
    char32_t cp;
    pos += DecodeUtf8(text + pos, text + size, &cp);
    units += Utf16UnitsOf(cp);
  }
  return units;
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

char32_t LookUpLowercase(char32_t c) {
  const detail::LowercaseRange* begin = detail::kLowercaseRanges;
  const detail::LowercaseRange* end = begin + detail::kLowercaseRangeCount;
  const detail::LowercaseRange* after = std::upper_bound(
      begin, end, c,
      [](char32_t value, const detail::LowercaseRange& range) { return value < range.first; });
  if (after == begin) return c;
  const detail::LowercaseRange& range = after[-1];
  const char32_t offset = c - range.first;
  if (offset % range.stride != 0 || offset / range.stride >= range.count) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + range.delta);
}

// Code points of one or two UTF-8 bytes (Latin, Greek, Cyrillic, ...) are
// the common non-ASCII ones in documents: look them up directly.
constexpr char32_t kDirectLimit = 0x800;

struct DirectTable {
  char16_t lower[kDirectLimit];
  DirectTable() {
    for (char32_t c = 0; c < kDirectLimit; ++c)
      lower[c] = static_cast<char16_t>(LookUpLowercase(c));
  }
};

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const unsigned char* p = Bytes(utf8);
  const unsigned char* end = p + utf8.size();
  while (p < end) {
    char32_t cp;
    p += DecodeUtf8(p, end, &cp);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  char buffer[4];
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t cp = unit;
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      cp = kReplacement;
    }
    out.append(buffer, EncodeUtf8(cp, buffer));
  }
  return out;
}

char32_t SimpleLowercase(char32_t c) {
  if (c < 0x80) return LowercaseAscii(c);
  if (c < kDirectLimit) {
    static const DirectTable table;
    return table.lower[c];
  }
  if (c > 0x10FFFF) return c;
  return LookUpLowercase(c);
}

std::string LowercaseSimple(std::string_view utf8) {
  const unsigned char* in = Bytes(utf8);
  const size_t size = utf8.size();
  std::string out(size, '\0');
  size_t read = 0;
  size_t written = 0;
  // Invariant: out has room for written + (size - read) bytes, so ASCII,
  // which keeps its length, never needs a check.
  while (read < size) {
    while (read + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, in + read, 8);
      const uint64_t high = word & kHighBits;
      if (high == 0) {
        word = LowercaseAsciiWord(word);
        std::memcpy(out.data() + written, &word, 8);
        read += 8;
        written += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        // The low bytes of the word are the first ones in memory: the ASCII
        // bytes before the first non-ASCII one come out right.
        word = LowercaseAsciiWord(word);
        std::memcpy(out.data() + written, &word, 8);
        const size_t ascii = static_cast<size_t>(std::countr_zero(high)) / 8;
        read += ascii;
        written += ascii;
      }
      break;
    }
    if (read >= size) break;
    if (in[read] < 0x80) {
      out[written++] = LowercaseAscii(static_cast<char>(in[read++]));
      continue;
    }
    const size_t needed = written + 4 + (size - read);
    if (needed > out.size()) out.resize(std::max(needed, out.size() + out.size() / 2));
    char32_t cp;
    read += DecodeUtf8(in + read, in + size, &cp);
    written += EncodeUtf8(SimpleLowercase(cp), out.data() + written);
  }
  out.resize(written);
  return out;
}

std::u16string LowercaseSimple(std::u16string_view utf16) {
  std::u16string out(utf16.size(), u'\0');
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit < 0x80) {
      out[i] = LowercaseAscii(unit);
    } else if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      const char32_t cp =
          0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      const char32_t lower = SimpleLowercase(cp) - 0x10000;  // stays supplementary
      out[i] = static_cast<char16_t>(0xD800 + (lower >> 10));
      out[i + 1] = static_cast<char16_t>(0xDC00 + (lower & 0x3FF));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      out[i] = unit;
    } else {
      out[i] = static_cast<char16_t>(SimpleLowercase(unit));  // stays in the BMP
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  return CountUnits(Bytes(utf8), utf8.size(), 0, utf8.size());
}

size_t Utf16UnitsBefore(std::string_view utf8, size_t byte_offset) {
  return CountUnits(Bytes(utf8), utf8.size(), 0, std::min(byte_offset, utf8.size()));
}

std::string TruncateUtf16(std::string_view utf8, size_t max_units) {
  const unsigned char* text = Bytes(utf8);
  size_t pos = 0;
  size_t units = 0;
  while (pos < utf8.size()) {
    if (text[pos] < 0x80) {
      if (units == max_units) break;
      ++units;
      ++pos;
      continue;
    }
    char32_t cp;
    const size_t length = DecodeUtf8(text + pos, text + utf8.size(), &cp);
    if (units + Utf16UnitsOf(cp) > max_units) break;
    units += Utf16UnitsOf(cp);
    pos += length;
  }
  return std::string(utf8.substr(0, pos));
}

Utf16PositionMap::Utf16PositionMap(std::string_view utf8) : text_(utf8) {
  const unsigned char* text = Bytes(utf8);
  const size_t size = utf8.size();
  if (AsciiRunLength(text, size) == size) {
    total_units_ = size;
    return;
  }
  ascii_only_ = false;
  checkpoints_.reserve(size / kCheckpointBytes + 1);
  size_t next_block = 0;
  size_t pos = 0;
  size_t units = 0;
  while (true) {
    // Blocks whose start fell inside the previous character, or exactly here.
    for (; next_block <= pos; next_block += kCheckpointBytes) checkpoints_.push_back({pos, units});
    if (pos >= size) break;
    const size_t run = AsciiRunLength(text + pos, size - pos);
    if (run > 0) {
      for (; next_block < pos + run; next_block += kCheckpointBytes) {
        checkpoints_.push_back({next_block, units + (next_block - pos)});
      }
      pos += run;
      units += run;
      continue;
    }
    char32_t cp;
    pos += DecodeUtf8(text + pos, text + size, &cp);
    units += Utf16UnitsOf(cp);
  }
  total_units_ = units;
}

size_t Utf16PositionMap::UnitsBefore(size_t byte_offset) const {
  if (byte_offset >= text_.size()) return total_units_;
  if (ascii_only_) return byte_offset;
  const Checkpoint& from = checkpoints_[byte_offset / kCheckpointBytes];
  // A checkpoint after the offset means the offset lies inside the character
  // that straddles the block's start, which counts whole: the checkpoint's
  // units are the answer.
  if (from.byte >= byte_offset) return from.units;
  return from.units + CountUnits(Bytes(text_), text_.size(), from.byte, byte_offset);
}

size_t WellFormedUtf8Length(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t second_low = 0x80, second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < second_low || byte(1) > second_high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char buffer[4];
  out.append(buffer, EncodeUtf8(cp, buffer));
}

}  // namespace tw::automation
