/*
 * Turns HTML into plain text in one forward pass. HtmlToText copies characters, offers each "&" it
 * meets to CharacterReference, and steps over comments, tags and the contents of script and style.
 * Markup is searched in a lower-cased copy while text is taken from the original, so both must
 * have the same length for index i to fit both.
 */
#include "platform/ado/html_text.h"

#include <cstdint>
#include <utility>

#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void AppendCodePoint(std::string& out, uint32_t c) {
  // Zero, surrogates and values past 0x10FFFF become U+FFFD, so a numeric reference cannot put
  // invalid UTF-8 into the output. A valid one such as 0xE9 takes the two-byte branch and gives C3
  // A9.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes the character reference at html[i] ("&amp;", "&#233;", "&#xE9;")
// into `out` and returns its length, or 0 when none is there.
size_t CharacterReference(std::string_view html, size_t i, std::string& out) {
  // The longest reference read is "&#x10FFFF;"; looking no further keeps a
  // text full of "&" cheap.
  const size_t semicolon = html.substr(0, i + 11).find(';', i);
  // Returning 0 makes HtmlToText copy the "&" as an ordinary character.
  if (semicolon == std::string_view::npos) return 0;
  const std::string name = LowerAscii(html.substr(i + 1, semicolon - i - 1));
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    uint32_t value = 0;
    const std::string_view digits = std::string_view(name).substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char c : digits) {
      const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return 0;
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      // Keeps the sum from wrapping round to a valid character: once past the limit it stays past
      // it, and AppendCodePoint writes U+FFFD.
      if (value > 0x10FFFF) value = 0x110000;
    }
    AppendCodePoint(out, value);
    return semicolon - i + 1;
  }
  static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& [entity, code_point] : kNamed) {
    if (name == entity) {
      AppendCodePoint(out, code_point);
      return semicolon - i + 1;
    }
  }
  return 0;
}

// "br" breaks in either form, the block tags only when closed, so "<p>a</p>" yields one line break
// and not two.
bool BreaksLine(std::string_view tag_name, bool closing) {
  if (tag_name == "br") return true;
  if (!closing) return false;
  return tag_name == "p" || tag_name == "div" || tag_name == "tr" || tag_name == "li" || tag_name == "h1" ||
         tag_name == "h2" || tag_name == "h3" || tag_name == "h4" || tag_name == "h5" || tag_name == "h6";
}

}  // namespace

std::string HtmlToText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  const std::string lower = LowerAscii(html);
  for (size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '&') {
      const size_t length = CharacterReference(html, i, out);
      if (length > 0) {
        i += length;
        continue;
      }
    }
    if (c != '<') {
      if (c != '\r') out += c;
      ++i;
      continue;
    }
    if (lower.compare(i, 4, "<!--") == 0) {
      const size_t end = lower.find("-->", i + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    const size_t end = html.find('>', i);
    // A "<" with no ">" after it ends the output here.
    if (end == std::string_view::npos) break;
    const bool closing = i + 1 < html.size() && html[i + 1] == '/';
    size_t name_end = i + (closing ? 2 : 1);
    while (name_end < end && IsAsciiAlnum(html[name_end])) ++name_end;
    // The name stops at the first character that is no letter or digit, so "<BR/>" gives "br" and
    // "</p >" gives "p".
    const std::string name = lower.substr(i + (closing ? 2 : 1), name_end - i - (closing ? 2 : 1));
    i = end + 1;
    if (!closing && (name == "script" || name == "style")) {
      // Script and style contents are skipped as a block, since a "<" or "&" inside them is not
      // markup. Without a closing tag the rest of the text is dropped.
      const size_t close = lower.find("</" + name, i);
      const size_t close_end = close == std::string::npos ? std::string::npos : lower.find('>', close);
      i = close_end == std::string::npos ? html.size() : close_end + 1;
      continue;
    }
    if (BreaksLine(name, closing)) out += '\n';
  }
  return out;
}

}  // namespace tw::platform::ado
