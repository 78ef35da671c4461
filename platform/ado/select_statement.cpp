/*
 * Accepts one fixed statement form and extracts the folder name from it. TableOfSelectAll drives a
 * Scanner from left to right; each successful step moves the position past what it read, and the
 * first mismatch ends the chain and leads to the syntax error.
 */
#include "platform/ado/select_statement.h"

#include "platform/ado/ado_errors.h"
#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

// Bytes from 0x80 up count as name characters, so a UTF-8 name such as Entwürfe needs no brackets.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  }
  // Consumes `word` (ignoring ASCII case) when it comes next as a whole word.
  bool Keyword(std::string_view word) {
    SkipBlanks();
    if (text_.size() - position_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = text_[position_ + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      // Only the text is upper-cased, so `word` must be passed in capitals.
      if (c != word[i]) return false;
    }
    const size_t end = position_ + word.size();
    // "FROMAGE" does not match FROM, but "*FROM" does match "*", since "*" is no name character
    // and may touch what follows.
    if (end < text_.size() && IsNameCharacter(text_[end]) && IsNameCharacter(word.back())) return false;
    position_ = end;
    return true;
  }
  bool Name(std::string& name) {
    SkipBlanks();
    if (position_ < text_.size() && text_[position_] == '[') {
      const size_t close = text_.find(']', position_ + 1);
      // An unclosed bracket and an empty "[]" are refused. Blanks within the brackets stay part of
      // the name.
      if (close == std::string_view::npos || close == position_ + 1) return false;
      name = std::string(text_.substr(position_ + 1, close - position_ - 1));
      position_ = close + 1;
      return true;
    }
    const size_t start = position_;
    while (position_ < text_.size() && IsNameCharacter(text_[position_])) ++position_;
    name = std::string(text_.substr(start, position_ - start));
    return !name.empty();
  }
  bool AtEnd() {
    SkipBlanks();
    if (position_ < text_.size() && text_[position_] == ';') ++position_;
    SkipBlanks();
    return position_ == text_.size();
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace

std::string TableOfSelectAll(std::string_view statement) {
  Scanner scanner(statement);
  std::string table;
  if (scanner.Keyword("SELECT") && scanner.Keyword("*") && scanner.Keyword("FROM") && scanner.Name(table) &&
      scanner.AtEnd()) {
    return table;
  }
  RaiseAdo(aderr::kErrorsInCommand, kJetSource,
           "Syntax error in query '" + std::string(statement) +
               "': the Exchange driver answers SELECT * FROM <mail folder> only, e.g. Select * from inbox");
}

}  // namespace tw::platform::ado
