/*
 * Splits a line in one pass from left to right, where each branch consumes one piece and moves the
 * index past it. Quoted and plain pieces that touch are gathered into the same word, so a"b c"'d'
 * gives the single word ab cd. Only an unquoted blank or the end of the line finishes a word.
 */
#include "command_words.h"

namespace tw::app {

std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun, even if it is empty so far ('')
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      ++i;
    } else if (c == '#' && !in_word) {
      break;
    } else if (c == '\'') {
      const size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) {
        throw CommandWordsError("a single quote (') is not closed: end the quoted text with another '");
      }
      word.append(line.substr(i + 1, close - i - 1));
      in_word = true;
      i = close + 1;
    } else if (c == '"') {
      in_word = true;
      for (++i;; ++i) {
        if (i >= line.size()) {
          throw CommandWordsError("a double quote (\") is not closed: end the quoted text with another \"");
        }
        if (line[i] == '"') break;
        // Before any other character the backslash itself is kept, so "a\n" gives a, backslash, n.
        // A backslash at the very end is also kept, and the next turn reports the open quote.
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += line[i];
      }
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= line.size()) {
        throw CommandWordsError("the line ends in a backslash: a command takes one line; quote a trailing \\ as '\\'");
      }
      word += line[i + 1];
      in_word = true;
      i += 2;
    } else {
      word += c;
      in_word = true;
      ++i;
    }
  }
  // The flag is tested rather than the text, so a final '' still gives an empty word.
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace tw::app
