// The words of one line of a `tagwright session`, split as a POSIX shell
// splits a simple command, so a line reads as the same command typed at a
// shell prompt: words are separated by blanks and tabs; 'single quotes'
// keep everything up to the next single quote; "double quotes" keep
// everything except that \" \\ \$ and \` stand for the second character; a
// backslash outside quotes keeps the next character; a word that starts
// with # begins a comment to the end of the line. Nothing is expanded:
// no variables, globs or ~.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw::app {

// Thrown for a quote that is not closed, or a backslash at the end of the
// line; what() says which.
class CommandWordsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of `line`; none for a blank line or a comment.
std::vector<std::string> SplitCommandWords(std::string_view line);

}  // namespace tw::app
