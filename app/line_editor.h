// The prompt of `tagwright session --interactive`: a line editor on the
// terminal (libedit, emacs keys) with the session's lines as history
// (Up/Down, Ctrl-R). The prompt and the echo go to standard error, so
// standard output holds only the commands' results.
#pragma once

#include <optional>
#include <string>

struct editline;
struct history;

namespace tw::app {

class LineEditor {
 public:
  // Needs standard input and standard error at a terminal.
  explicit LineEditor(std::string prompt);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // The next line the person entered, without its line break, and kept in
  // the history when it holds more than blanks; nullopt at Ctrl-D.
  std::optional<std::string> ReadLine();

 private:
  static const char* Prompt(struct editline* editor);

  std::string prompt_;
  struct editline* editor_ = nullptr;
  struct history* history_ = nullptr;
};

}  // namespace tw::app
