/*
 * Undoes the transfer encodings of mail and converts its character sets to UTF-8. DecodeBase64 and
 * DecodeQuotedPrintable return raw bytes still in the sender's charset, so CharsetToUtf8 belongs
 * after them, not before. The two decoders put up with malformed input and have no way to report
 * it; CharsetToUtf8 answers nullopt for a charset it does not know. Nothing is kept between calls.
 */
#include "platform/ado/mail_encodings.h"

#include <array>
#include <cstdint>

#include "automation/unicode.h"
#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Writes at most three bytes, which is enough because the largest value the tables here give is
// 0x2122. The euro sign, 0x20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Windows-1252's characters for 0x80..0x9F; 0 where the code page has none
// (those bytes are taken as the C1 controls, as Windows' converter does).
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ISO-8859-15 differs from ISO-8859-1 in these eight bytes; any other byte is its own code point.
char32_t Latin9(unsigned char byte) {
  switch (byte) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return byte;
  }
}

enum class Charset { kUtf8, kLatin1, kLatin9, kWindows1252 };

std::optional<Charset> CharsetNamed(std::string_view name) {
  // A language may follow the name after "*", as in "utf-8*en", and is cut off. Without "*" the
  // whole name is kept.
  const size_t language = name.find('*');
  const std::string key = LowerAscii(name.substr(0, language));
  // ASCII is a subset of UTF-8, so both take the same path.
  if (key == "utf-8" || key == "utf8" || key == "us-ascii" || key == "ascii") return Charset::kUtf8;
  if (key == "iso-8859-1" || key == "iso8859-1" || key == "latin1" || key == "iso_8859-1") return Charset::kLatin1;
  if (key == "iso-8859-15" || key == "iso8859-15" || key == "latin9") return Charset::kLatin9;
  if (key == "windows-1252" || key == "cp1252") return Charset::kWindows1252;
  return std::nullopt;
}

}  // namespace

std::string DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const int value = Base64Value(c);
    // Line breaks and other characters outside the alphabet are skipped, so wrapped text needs no
    // preparation.
    if (value < 0) continue;
    // Old bits shift out at the top; only the lowest `bits` bits are still to be written. "TQ=="
    // collects 19 and 16, 12 bits in all: the top 8 give 77, "M", and the last 4 are dropped.
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::string DecodeQuotedPrintable(std::string_view text, bool underscore_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only the encoded words of header fields write a blank as "_"; in a body the character stands
    // for itself.
    if (c == '_' && underscore_is_space) {
      out += ' ';
      continue;
    }
    if (c != '=') {
      out += c;
      continue;
    }
    // A soft line break: "=" followed by optional blanks and the line's end.
    size_t end = i + 1;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    // The "=", the blanks and the line's end all go, so "a=" and "b" on two lines join as "ab". CR
    // LF counts as one end.
    if (end < text.size() && (text[end] == '\n' || text[end] == '\r')) {
      if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      i = end;
      continue;
    }
    // A "=" with nothing but blanks up to the end of the text is dropped as well.
    if (end == text.size()) {
      i = end;
      continue;
    }
    if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "=E9" gives 14 * 16 + 9 = 233, one raw byte.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    // A "=" that starts no valid escape is kept, so "=ZZ" comes out unchanged.
    out += c;
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  return automation::Utf16ToUtf8(automation::Utf8ToUtf16(bytes));
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  const std::optional<Charset> known = CharsetNamed(charset);
  if (!known) return std::nullopt;
  if (*known == Charset::kUtf8) return SanitizeUtf8(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char byte : bytes) {
    // Plain char may be signed; without the cast a byte such as 0xE9 would turn into a huge code
    // point.
    const auto b = static_cast<unsigned char>(byte);
    char32_t c = b;
    // ISO-8859-1 needs no branch, since its bytes equal their code points. The same default serves
    // Windows-1252 outside 0x80 to 0x9F and in the table's gaps, such as 0x81.
    if (*known == Charset::kLatin9) {
      c = Latin9(b);
    } else if (*known == Charset::kWindows1252 && b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0) {
      c = kWindows1252High[b - 0x80];
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace tw::platform::ado
