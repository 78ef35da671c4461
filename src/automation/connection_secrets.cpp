/*
 * Finds password values in connection strings and masks or removes them. FindConnectionSecrets
 * walks the text once, using PasswordKeyEquals to spot a key and EndOfPasswordValue to find where
 * its value stops. The other public functions work from the spans it returns, so a change to the
 * key or value rules reaches them all.
 */
#include "automation/connection_secrets.h"

#include <array>

#include "automation/ascii_text.h"

namespace tw::automation {
namespace {

// Keep these in lower case: only the text's characters are lowered before the comparison.
constexpr std::array<std::string_view, 2> kPasswordKeys = {"password", "pwd"};

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsSpaceOrTab(text[at])) ++at;
  return at;
}

// Just past the "}" that closes the brace at `open`, or npos when it never
// closes. "}}" inside the braces is an escaped "}".
size_t PastClosingBrace(std::string_view text, size_t open) {
  for (size_t at = open + 1; at < text.size(); ++at) {
    if (text[at] != '}') continue;
    if (at + 1 < text.size() && text[at + 1] == '}') {
      ++at;
      continue;
    }
    return at + 1;
  }
  return std::string_view::npos;
}

// When a password key starts at `at`, the position of its "=" after it;
// npos otherwise.
size_t PasswordKeyEquals(std::string_view text, size_t at) {
  // A key must start a word, so "mypwd=" does not count.
  if (at > 0 && IsWordCharacter(text[at - 1])) return std::string_view::npos;
  for (std::string_view key : kPasswordKeys) {
    if (text.size() - at < key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < key.size() && same; ++i) same = Lower(text[at + i]) == key[i];
    if (!same) continue;
    // Blanks may stand before the "=", as in "PWD = x", but "pwd hint=" is no match.
    const size_t equals = SkipBlanks(text, at + key.size());
    if (equals < text.size() && text[equals] == '=') return equals;
  }
  return std::string_view::npos;
}

// Where the password value that starts at `start` ends.
size_t EndOfPasswordValue(std::string_view text, size_t start) {
  size_t at = SkipBlanks(text, start);
  if (at < text.size() && text[at] == '{') {
    // A semicolon inside braces belongs to the value: in "pwd={a;b};x=1" the value ends after the
    // "}". With no closing brace, everything to the end of the text counts as the value.
    at = PastClosingBrace(text, at);
    if (at == std::string_view::npos) return text.size();
  }
  const size_t semicolon = text.find(';', at);
  return semicolon == std::string_view::npos ? text.size() : semicolon;
}

std::string Replaced(std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  // Relies on spans that ascend and do not overlap. For "uid=a;pwd=b;x=1" the span is 10 to 11, so
  // masking gives "uid=a;pwd=***;x=1".
  for (const SecretSpan& span : FindConnectionSecrets(text)) {
    out.append(text.substr(copied, span.begin - copied));
    out.append(replacement);
    copied = span.end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::vector<SecretSpan> FindConnectionSecrets(std::string_view text) {
  std::vector<SecretSpan> spans;
  size_t at = 0;
  while (at < text.size()) {
    if (const size_t equals = PasswordKeyEquals(text, at); equals != std::string_view::npos) {
      const SecretSpan span{equals + 1, EndOfPasswordValue(text, equals + 1)};
      spans.push_back(span);
      // Resuming at the value's end keeps a "pwd=" inside a password from starting a second,
      // overlapping span.
      at = span.end;
      continue;
    }
    ++at;
  }
  return spans;
}

// An empty value, as in "pwd=;", still yields a span but does not count here, although masking
// would put "***" there.
bool HoldsConnectionSecret(std::string_view text) {
  for (const SecretSpan& span : FindConnectionSecrets(text)) {
    if (span.end > span.begin) return true;
  }
  return false;
}

std::string MaskConnectionSecrets(std::string_view text) { return Replaced(text, "***"); }

std::string RemoveConnectionSecrets(std::string_view text) { return Replaced(text, ""); }

}  // namespace tw::automation
