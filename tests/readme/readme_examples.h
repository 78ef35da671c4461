// The examples of README.md, read from the text as a reader sees it, so the
// tests run exactly what the README shows. The convention (also written in
// CONTRIBUTING.md):
//
//   - Every "## " heading starts a section; the examples of a section run in
//     order, in a scratch folder of their own that is the current folder and
//     $HOME, holds a copy of the checkout's tools/ and makes $HOME/tw the
//     home of commands without --home (TAGWRIGHT_HOME).
//   - A fenced block whose info string is `sh` holds commands. A line whose
//     command is `tagwright` (its first word, or the command after a `|`),
//     `mkdir` or `cp` runs; a line ending in `\` continues on the next.
//     Other lines do not run. A trailing comment `# exit status N` expects
//     status N, else 0.
//   - A table whose header has a column "example" runs each code span of
//     that column that is a tagwright command ("\|" in it is a "|").
//   - `sh` followed by more words (```sh interactive: the dialog asks ...)
//     marks a block that is not run; the words say why, and the tests list
//     it as skipped.
//   - A `text` block right after an `sh` block (only blank lines between)
//     is the standard output of that block's last command; `text stderr` is
//     its standard error. Compared loosely: blanks and tabs collapse, blank
//     lines are ignored, a line "..." stands for any number of lines and
//     "..." within a line for any text.
//   - A block with `file=NAME` in its info string (```csv file=contacts.csv)
//     is written to NAME in the scratch folder before the commands after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::readme {

struct ExpectedText {
  bool standard_error = false;
  std::string text;
};

// One step of a section, in README order.
struct ExampleStep {
  enum class Kind { kCommand, kFile, kSkipped };
  Kind kind = Kind::kCommand;
  int line = 0;              // of the README, from 1
  std::string text;          // the command line, the file's content, or the skipped block
  std::string file_name;     // kFile
  std::string skip_reason;   // kSkipped
  int expected_status = 0;   // kCommand
  std::optional<ExpectedText> expected;  // kCommand: the text block after it
};

struct Section {
  std::string title;
  int line = 0;
  std::vector<ExampleStep> steps;

  bool HasCommands() const;
};

// The sections of `markdown` that hold at least one step.
std::vector<Section> ReadExamples(std::string_view markdown);

// True when `actual` matches the `expected` text as described above.
bool MatchesLoosely(std::string_view expected, std::string_view actual);

// A name usable in a test's name: letters and digits, the rest as "_".
std::string IdentifierOf(std::string_view title);

}  // namespace tw::readme
