// tagwright session --interactive at a terminal: a prompt on the terminal,
// results on standard output, earlier lines back from the history. The
// terminal is a pseudo-terminal of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "command_runner.h"

namespace tw::testing {
namespace {

class SessionPrompt : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --home " + Home()).exit_code, 0); }
  void TearDown() override {
    if (terminal_ >= 0) close(terminal_);
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }

  // Starts the session with standard input and error on the terminal and
  // standard output into `output`.
  void Start(const std::filesystem::path& output) {
    const char* bin = std::getenv("TAGWRIGHT_BIN");
    const std::string program = (std::filesystem::path(bin ? bin : "bin") / "tagwright").string();
    const std::string home = HomePath().string();
    child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
      setenv("TERM", "dumb", 1);
      unsetenv("TAGWRIGHT_HOME");
      execl(program.c_str(), program.c_str(), "session", "--interactive", "--home", home.c_str(), nullptr);
      _exit(127);
    }
  }

  // Reads the terminal until `wanted` has appeared `times` times in all
  // that was read, or the program ends or stays silent for long.
  bool ReadUntil(const std::string& wanted, size_t times) {
    for (;;) {
      size_t seen = 0;
      for (size_t at = screen_.find(wanted); at != std::string::npos; at = screen_.find(wanted, at + 1)) ++seen;
      if (seen >= times) return true;
      pollfd ready{terminal_, POLLIN, 0};
      if (poll(&ready, 1, 30000) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(terminal_, buffer, sizeof buffer);
      if (got <= 0) return false;
      screen_.append(buffer, static_cast<size_t>(got));
    }
  }

  // Types `keys` once the line editor has the terminal in its own mode:
  // keys typed while the terminal still edits lines itself (between the
  // prompt and the editor taking over) would be taken as that mode's, and a
  // Ctrl-D there is lost.
  void Type(const std::string& keys) {
    ASSERT_TRUE(EditorHasTheTerminal()) << screen_;
    ASSERT_EQ(write(terminal_, keys.data(), keys.size()), ssize_t(keys.size()));
  }

  bool EditorHasTheTerminal() {
    for (int tries = 0; tries < 3000; ++tries) {
      termios modes{};
      if (tcgetattr(terminal_, &modes) == 0 && !(modes.c_lflag & ICANON)) return true;
      usleep(10000);
    }
    return false;
  }

  // The exit status, or -1 when the program does not end within 30 s.
  int Wait() {
    int status = 0;
    for (int tries = 0; tries < 3000; ++tries) {
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }

  int terminal_ = -1;
  pid_t child_ = -1;
  std::string screen_;
};

// A machine (or container) may offer no pseudo-terminals at all.
bool PseudoTerminalsAvailable() {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0) return false;
  close(terminal);
  return true;
}

TEST_F(SessionPrompt, PromptsOnTheTerminalAndRecallsEarlierLines) {
  if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "this machine offers no pseudo-terminal";
  const auto output = scratch_.path() / "stdout.txt";
  Start(output);
  ASSERT_TRUE(ReadUntil("tagwright> ", 1)) << screen_;
  Type("call ProgId\r");
  ASSERT_TRUE(ReadUntil("tagwright> ", 2)) << screen_;
  Type("\x10\r");  // Ctrl-P: the line before, from the history
  // The recalled line is drawn after a prompt of its own, then run; Ctrl-D
  // counts only at the next prompt.
  ASSERT_TRUE(ReadUntil("tagwright> ", 4)) << screen_;
  Type("\x04");  // Ctrl-D ends the session
  EXPECT_EQ(Wait(), 0) << screen_;
  EXPECT_EQ(ReadBytes(output),
            "result: \"Orvello.SmartTagActionMeridel\"\nresult: \"Orvello.SmartTagActionMeridel\"\n");
  EXPECT_EQ(screen_.find("result:"), std::string::npos) << "results go to standard output only";
}

}  // namespace
}  // namespace tw::testing
