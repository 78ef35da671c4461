// Line input and output for a person at a terminal, on any pair of streams
// so that tests can drive it with string streams. Hiding typed text is the
// one operating-system call: it switches off the echo of the process's
// standard input, and only when the input stream is known to be that
// terminal.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace tw::automation {

// True when the process's standard input is a terminal.
bool StandardInputIsTerminal();

class TerminalIo {
 public:
  // `input_is_terminal`: `in` reads the process's standard input and that is
  // a terminal, so typed secrets can be hidden.
  TerminalIo(std::istream& in, std::ostream& out, bool input_is_terminal)
      : in_(in), out_(out), input_is_terminal_(input_is_terminal) {}

  std::ostream& out() { return out_; }
  // Reads one line without its line end (LF or CR LF). False at the end of
  // the input.
  bool ReadLine(std::string& line);
  // As ReadLine, with the echo off on a terminal; the person's Enter is
  // then not echoed either, so a line end is written after it.
  bool ReadSecretLine(std::string& line);

 private:
  std::istream& in_;
  std::ostream& out_;
  bool input_is_terminal_;
};

}  // namespace tw::automation
