/*
 * Reads lines from a person and, for secrets, keeps the typed text off the screen. ReadSecretLine
 * reads through ReadLine while a scoped guard holds the echo off; the guard restores the saved
 * mode on every way out, exceptions included. It acts on the process's standard input, not on the
 * stream, hence the flag given at construction.
 */
#include "automation/terminal_io.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace tw::automation {
namespace {

// Switches the terminal's echo off for its lifetime; does nothing when the
// state cannot be read (the input is not a terminal after all).
class ScopedEchoOff {
 public:
  ScopedEchoOff() {
#if defined(_WIN32)
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    // Active only if both calls succeed, so the destructor never writes back a mode that was not
    // read.
    active_ = GetConsoleMode(handle_, &saved_) != 0 && SetConsoleMode(handle_, saved_ & ~ENABLE_ECHO_INPUT) != 0;
#else
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
#endif
  }
  ~ScopedEchoOff() {
    if (!active_) return;
#if defined(_WIN32)
    SetConsoleMode(handle_, saved_);
#else
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
  }
  ScopedEchoOff(const ScopedEchoOff&) = delete;
  ScopedEchoOff& operator=(const ScopedEchoOff&) = delete;

 private:
  bool active_ = false;
#if defined(_WIN32)
  HANDLE handle_;
  DWORD saved_ = 0;
#else
  termios saved_{};
#endif
};

}  // namespace

bool StandardInputIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

bool TerminalIo::ReadLine(std::string& line) {
  // A prompt without a line end may still sit in the buffer; it must show before the read blocks.
  out_.flush();
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TerminalIo::ReadSecretLine(std::string& line) {
  if (!input_is_terminal_) return ReadLine(line);
  ScopedEchoOff echo_off;
  const bool read = ReadLine(line);
  out_ << '\n';
  return read;
}

}  // namespace tw::automation
