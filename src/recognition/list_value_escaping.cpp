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

}  // namespace tw::recognition
