/*
 * Turns a file's bytes into checked UTF-8, or into a line number and a reason. The byte order mark
 * picks the decoder and is cut off first; without one the bytes must be UTF-8. Both decoders walk
 * one character at a time and feed a LineCounter only with characters already accepted, so on a
 * fault its count is the line where the fault stands.
 */
#include "automation/text_file.h"

#include <cstdint>
#include <cstdio>

#include "automation/unicode.h"

namespace tw::automation {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

std::string Hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

// Counts line breaks as the text is walked, one character at a time.
class LineCounter {
 public:
  void See(char32_t c) {
    if (c == '\n' && previous_ != '\r') ++line_;
    if (c == '\r') ++line_;
    previous_ = c;
  }
  int line() const { return line_; }

 private:
  int line_ = 1;
  char32_t previous_ = 0;
};

DecodedText Fail(int line, std::string reason) { return DecodedText{{}, line, std::move(reason)}; }

constexpr std::string_view kNulReason =
    "a NUL character: a text file holds none (UTF-16 needs its byte order mark)";

// Well-formed UTF-8 only (see WellFormedUtf8Length).
DecodedText DecodeUtf8(std::string_view bytes) {
  LineCounter lines;
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    const uint8_t lead = at[i];
    if (lead < 0x80) {
      if (lead == 0) return Fail(lines.line(), std::string(kNulReason));
      lines.See(lead);
      ++i;
      continue;
    }
    const size_t length = WellFormedUtf8Length(bytes.substr(i));
    if (length == 0) {
      return Fail(lines.line(), "byte 0x" + Hex(lead, 2) +
                                    " is not UTF-8 (the file looks like Latin-1 or another 8-bit code page); "
                                    "save it as UTF-8");
    }
    // Stands for any character of several bytes: the counter needs to know only that it is neither
    // CR nor LF.
    lines.See(0x80);
    i += length;
  }
  return DecodedText{std::string(bytes), 0, {}};
}

DecodedText DecodeUtf16(std::string_view bytes, bool big_endian) {
  LineCounter lines;
  std::string text;
  // A guess of three bytes for every two units, so 10 bytes reserve 7; the string still grows if
  // the text needs more.
  text.reserve(bytes.size() / 2 * 3 / 2);
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  auto unit = [&](size_t i) -> char16_t {
    return big_endian ? static_cast<char16_t>(at[i] << 8 | at[i + 1]) : static_cast<char16_t>(at[i + 1] << 8 | at[i]);
  };
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    if (size - i < 2) return Fail(lines.line(), "the file ends in half a UTF-16 character");
    const char16_t first = unit(i);
    char32_t c = first;
    i += 2;
    if (first >= 0xD800 && first <= 0xDBFF) {
      // With fewer than two bytes left the second unit becomes 0, which fails the range test
      // below, so nothing is read past the end.
      const char16_t second = size - i >= 2 ? unit(i) : 0;
      if (second < 0xDC00 || second > 0xDFFF) {
        return Fail(lines.line(), "UTF-16 unit 0x" + Hex(first, 4) + " is half a character without its other half");
      }
      // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00);
      i += 2;
    } else if (first >= 0xDC00 && first <= 0xDFFF) {
      return Fail(lines.line(), "UTF-16 unit 0x" + Hex(first, 4) + " is half a character without its other half");
    } else if (first == 0) {
      return Fail(lines.line(), std::string(kNulReason));
    }
    lines.See(c);
    AppendUtf8(text, c);
  }
  return DecodedText{std::move(text), 0, {}};
}

}  // namespace

DecodedText DecodeTextFile(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return DecodeUtf8(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) return DecodeUtf16(bytes.substr(kUtf16LeMark.size()), false);
  if (bytes.starts_with(kUtf16BeMark)) return DecodeUtf16(bytes.substr(kUtf16BeMark.size()), true);
  return DecodeUtf8(bytes);
}

}  // namespace tw::automation
