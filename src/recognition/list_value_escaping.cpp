#include "recognition/list_value_escaping.h"

#include <cstdint>
#include <string>

#include "automation/unicode.h"
#include "recognition/list_file_encoding.h"

namespace tw::recognition {
namespace {

void AppendEscaped(std::string& out, std::string_view text, std::string_view ampersand) {
  // Ill-formed UTF-8 is replaced as the runtime decodes it everywhere else.
  std::string repaired;
  if (!IsValidUtf8(text)) repaired = automation::Utf16ToUtf8(automation::Utf8ToUtf16(text));
  const std::string_view utf8 = repaired.empty() ? text : std::string_view(repaired);
  size_t position = 0;
  while (position < utf8.size()) {
    const char c = utf8[position];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x80) {
      ++position;
      switch (c) {
        case '&': out += ampersand; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
      }
      continue;
    }
    // Control characters would turn into blanks under attribute-value
    // normalisation; characters outside ASCII would depend on the code page.
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(NextCodePoint(utf8, position)));
    out += ';';
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsPasswordKey(std::string_view key) {
  while (!key.empty() && IsBlank(key.front())) key.remove_prefix(1);
  while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
  if (key.size() != 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(key[0]) == 'P' && upper(key[1]) == 'W' && upper(key[2]) == 'D';
}

// Where the value that starts at `start` ends: at its terminating ";" or at
// the end of the text. A braced value may hold ";", and "}}" inside it is an
// escaped brace.
size_t EndOfValue(std::string_view text, size_t start) {
  size_t position = start;
  while (position < text.size() && IsBlank(text[position])) ++position;
  if (position < text.size() && text[position] == '{') {
    ++position;
    while (position < text.size()) {
      if (text[position] == '}') {
        if (position + 1 < text.size() && text[position + 1] == '}') {
          position += 2;
          continue;
        }
        break;
      }
      ++position;
    }
    if (position >= text.size()) return text.size();
  }
  const size_t semicolon = text.find(';', position);
  return semicolon == std::string_view::npos ? text.size() : semicolon;
}

}  // namespace

std::string EscapeAccountValue(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscaped(out, utf8, " ");
  return out;
}

std::string EscapeDatabaseName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscaped(out, utf8, "&amp;");
  return out;
}

std::string RemovePassword(std::string_view connection_string) {
  std::string out;
  out.reserve(connection_string.size());
  size_t key_start = 0;
  while (key_start < connection_string.size()) {
    const size_t key_end = connection_string.find_first_of("=;", key_start);
    if (key_end == std::string_view::npos || connection_string[key_end] == ';') {
      // A segment without "=" is no key; it stays as it is.
      const size_t through = key_end == std::string_view::npos ? connection_string.size() : key_end + 1;
      out.append(connection_string.substr(key_start, through - key_start));
      key_start = through;
      continue;
    }
    const std::string_view key = connection_string.substr(key_start, key_end - key_start);
    const size_t value_start = key_end + 1;
    const size_t value_end = EndOfValue(connection_string, value_start);
    out.append(key);
    out += '=';
    if (!IsPasswordKey(key)) out.append(connection_string.substr(value_start, value_end - value_start));
    if (value_end < connection_string.size()) out += ';';
    key_start = value_end + 1;
  }
  return out;
}

}  // namespace tw::recognition
