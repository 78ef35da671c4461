// Runs the built tagwright program as a person at a terminal runs it: its
// standard input and standard error on a pseudo-terminal, its standard
// output into a file (as `tagwright ... > out.json` at a terminal). The test
// plays the person: it waits for text to appear on the terminal and types.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "command_runner.h"

namespace tw::testing {

class TerminalSession {
 public:
  // Starts `tagwright ARGUMENTS >OUTPUT`; ARGUMENTS as a shell reads them.
  TerminalSession(const std::string& arguments, const std::filesystem::path& output) {
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    const std::filesystem::path program = std::filesystem::path(bin ? bin : "bin") / "tagwright";
    const std::string command = "exec env -u TAGWRIGHT_HOME " + ShellQuote(program.string()) + " " + arguments +
                                " >" + ShellQuote(output.string());
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string terminal = ptsname(master_);
    child_ = fork();
    if (child_ == 0) {
      setsid();  // the terminal becomes the child's controlling terminal
      const int slave = open(terminal.c_str(), O_RDWR);
      if (slave < 0) _exit(127);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDERR_FILENO);
      if (slave > STDERR_FILENO) close(slave);
      close(master_);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalSession() {
    if (child_ > 0 && !finished_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return master_ >= 0 && child_ > 0; }

  // Reads the terminal until `text` appears after what earlier waits
  // matched; false when the program ends (or goes silent for a minute,
  // which only guards against a hang) without showing it.
  bool WaitFor(std::string_view text) {
    for (;;) {
      if (const size_t at = screen_.find(text, matched_); at != std::string::npos) {
        matched_ = at + text.size();
        return true;
      }
      if (!ReadSome(60000)) return false;
    }
  }
  // Types `text` as the person would (a line ends with "\n"; "\x04" at the
  // start of a line ends the input).
  void Type(std::string_view text) {
    while (!text.empty()) {
      const ssize_t wrote = write(master_, text.data(), text.size());
      if (wrote <= 0 && errno != EINTR) return;
      if (wrote > 0) text.remove_prefix(static_cast<size_t>(wrote));
    }
  }
  // Reads the terminal to the end and returns the program's exit status
  // (-1 when it did not exit normally).
  int Finish() {
    while (ReadSome(60000)) {
    }
    int status = 0;
    if (waitpid(child_, &status, 0) != child_) return -1;
    finished_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Everything the program wrote on the terminal.
  const std::string& screen() const { return screen_; }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd waiting{master_, POLLIN, 0};
    const int ready = poll(&waiting, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;  // EIO: every holder of the terminal is gone
    screen_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t child_ = -1;
  bool finished_ = false;
  std::string screen_;
  size_t matched_ = 0;
};

}  // namespace tw::testing
