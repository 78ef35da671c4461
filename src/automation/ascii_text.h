// ASCII-only text helpers for what people and scripts type to the runtime:
// control and button names, answers and commands. Document text is lowered
// with LowercaseSimple (unicode.h) instead. Pure; any thread may call them.
#pragma once

#include <algorithm>
#include <string_view>

namespace tw::automation {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// `text` without the spaces and tabs at either end.
constexpr std::string_view TrimSpacesAndTabs(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace tw::automation
