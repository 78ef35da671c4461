#include "progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace tw::app {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::string_view kEraseLine = "\r\x1b[K";

// A line longer than the terminal would wrap, and "\r" would then go back
// to its last row only: the text is cut to the width.
size_t TerminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
  return 80;
}

void Write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void ProgressLine::Show(std::string_view text) {
  if (!enabled_) return;
  if (text.empty() || text == "Ready") return Clear();
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_drawn_ < kRedrawInterval) return;
  std::string line(kEraseLine);
  // Control characters would move the cursor off the line.
  for (char c : text.substr(0, TerminalColumns() - 1)) line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  Write(line);
  drawn_ = true;
  last_drawn_ = now;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  Write(kEraseLine);
  drawn_ = false;
}

ProgressLine& StandardErrorProgress() {
  static ProgressLine line(isatty(STDERR_FILENO) != 0);
  return line;
}

}  // namespace tw::app
