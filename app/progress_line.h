// Excel's status bar texts ("Working 120 of 2000") as one line on standard
// error that is drawn over in place while the work goes on, so a long
// report shows how far it has come. Only when standard error is a terminal;
// otherwise nothing is drawn (the transcript records every text anyway).
// Excel's idle text "Ready", or Excel taking its status bar back, ends the
// line; so must anything else that is about to write to the terminal.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tw::app {

class ProgressLine {
 public:
  // `enabled`: standard error is a terminal.
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}

  // Shows `text` as the line, at most some ten times a second (the rest are
  // skipped: a terminal cannot show 20,000 texts in a few seconds anyway).
  void Show(std::string_view text);
  // Erases the line, if one is drawn, so that the next output starts on a
  // clean line.
  void Clear();

 private:
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_drawn_{};
};

// The process's line on standard error.
ProgressLine& StandardErrorProgress();

}  // namespace tw::app
