/*
 * Splits a structured header field such as Content-Type into a lower-case main value and its
 * parameters. Pieces cuts the field at semicolons and removes comments, and ParseMimeValue then
 * takes each later piece apart at its "=". Parameter values keep their case, which matters for a
 * multipart boundary.
 */
#include "platform/ado/mime_fields.h"

#include <vector>

#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

std::string LowerTrimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The pieces between ";" outside quoted strings; comments are dropped.
std::vector<std::string> Pieces(std::string_view field) {
  // Starting with one piece lets ParseMimeValue read pieces[0] even for an empty field.
  std::vector<std::string> pieces(1);
  bool quoted = false;
  int comment_depth = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (comment_depth > 0) {
      comment_depth += c == '(' ? 1 : c == ')' ? -1 : 0;
      continue;
    }
    if (quoted && c == '\\' && i + 1 < field.size()) {
      // The escaped character is added without being looked at, so \" does not end the quoting.
      // "a\"b" in quotes becomes a"b once ParseMimeValue strips the outer pair.
      pieces.back() += field[++i];
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      pieces.back() += c;
    } else if (!quoted && c == '(') {
      ++comment_depth;
    } else if (!quoted && c == ';') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

}  // namespace

// An absent parameter and an empty one look alike here; HasParameter tells them apart.
std::string MimeValue::Parameter(std::string_view name) const {
  auto found = parameters.find(name);
  return found == parameters.end() ? std::string() : found->second;
}

MimeValue ParseMimeValue(std::string_view field) {
  MimeValue result;
  const std::vector<std::string> pieces = Pieces(field);
  result.value = LowerTrimmed(pieces[0]);
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) continue;
    std::string name = LowerTrimmed(std::string_view(piece).substr(0, equals));
    const size_t star = name.find('*');
    // Of a value split into segments only the first is kept: "filename*0", "filename*0*" and
    // "filename*" are all stored as "filename", and "filename*1" is skipped. Percent encoding in
    // the value stays as written.
    const bool continued = star != std::string::npos && star + 1 < name.size() && name[star + 1] != '*' &&
                           name.substr(star + 1) != "0" && name.substr(star + 1) != "0*";
    if (star != std::string::npos) name.resize(star);
    if (name.empty() || continued) continue;
    std::string_view value = piece;
    value.remove_prefix(equals + 1);
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    // The size test keeps a single quote mark from serving as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    result.parameters.emplace(std::move(name), std::string(value));
  }
  return result;
}

}  // namespace tw::platform::ado
