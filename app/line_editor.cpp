/*
 * Wraps libedit's editor and history handles for one prompt: the constructor ties them together,
 * ReadLine uses both, and the destructor releases them.
 */
#include "line_editor.h"

#include <histedit.h>

#include <cstdio>
#include <stdexcept>

namespace tw::app {

namespace {
constexpr int kHistorySize = 1000;
}

LineEditor::LineEditor(std::string prompt) : prompt_(std::move(prompt)) {
  editor_ = el_init("tagwright", stdin, stderr, stderr);
  history_ = history_init();
  if (!editor_ || !history_) throw std::runtime_error("cannot start the line editor for the session's prompt");
  HistEvent event;
  history(history_, &event, H_SETSIZE, kHistorySize);
  // The same line entered twice running is stored once.
  history(history_, &event, H_SETUNIQUE, 1);
  // Prompt is a static callback that gets only the editor, so the object travels as client data.
  el_set(editor_, EL_CLIENTDATA, this);
  el_set(editor_, EL_PROMPT, &LineEditor::Prompt);
  el_set(editor_, EL_EDITOR, "emacs");
  el_set(editor_, EL_HIST, history, history_);
  el_set(editor_, EL_SIGNAL, 1);
  el_source(editor_, nullptr);  // the person's ~/.editrc, as other libedit programs read it
}

LineEditor::~LineEditor() {
  // The editor goes first, because it still refers to the history.
  if (editor_) el_end(editor_);
  if (history_) history_end(history_);
}

const char* LineEditor::Prompt(editline* editor) {
  void* self = nullptr;
  el_get(editor, EL_CLIENTDATA, &self);
  return static_cast<LineEditor*>(self)->prompt_.c_str();
}

std::optional<std::string> LineEditor::ReadLine() {
  int count = 0;
  const char* got = el_gets(editor_, &count);
  // End of input and a read error both end the reading; a blank line comes back as an empty string
  // or its blanks.
  if (!got || count <= 0) return std::nullopt;
  std::string line(got, static_cast<size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.find_first_not_of(" \t") != std::string::npos) {
    HistEvent event;
    history(history_, &event, H_ENTER, line.c_str());
  }
  return line;
}

}  // namespace tw::app
