/*
 * Builds the command lines that the program's messages advise, so that following them acts on the
 * home of this run. CommandHint composes a new line, while WithHomeInHints patches lines already
 * inside a finished text; both get the option from HomeOption, which quotes the folder through
 * ShellWord. With an empty home, neither adds anything.
 */
#include "command_hints.h"

#include <array>

namespace tw::app {

namespace {

// The trailing space is part of what WithHomeInHints searches for, so a command starts right after
// the match.
constexpr std::string_view kProgram = "tagwright ";
constexpr std::array<std::string_view, 8> kCommands = {"init",   "lists", "recognize", "menu",
                                                       "invoke", "call",  "import",    "session"};

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Whether `text` at `at` starts with one of the program's commands as a
// whole word.
bool StartsWithCommand(std::string_view text, size_t at) {
  for (std::string_view command : kCommands) {
    if (text.substr(at, command.size()) != command) continue;
    const size_t end = at + command.size();
    if (end == text.size() || !IsWordCharacter(text[end])) return true;
  }
  return false;
}

// The path is made absolute so that the hint still works from another working directory.
std::string HomeOption(const GlobalOptions& global) {
  return "--home " + ShellWord(std::filesystem::absolute(global.home).string()) + " ";
}

}  // namespace

std::string ShellWord(std::string_view text) {
  bool plain = !text.empty();
  for (char c : text) {
    plain = plain && (IsWordCharacter(c) || std::string_view("/.,:=@%+").find(c) != std::string_view::npos);
  }
  if (plain) return std::string(text);
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so each one closes the text, adds \' and
  // opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string CommandHint(const GlobalOptions& global, std::string_view arguments) {
  std::string hint(kProgram);
  if (!global.home.empty()) hint += HomeOption(global);
  return hint.append(arguments);
}

std::string WithHomeInHints(std::string_view text, const GlobalOptions& global) {
  if (global.home.empty()) return std::string(text);
  const std::string home = HomeOption(global);
  std::string result;
  size_t done = 0;
  for (size_t at = text.find(kProgram); at != std::string_view::npos; at = text.find(kProgram, at + 1)) {
    const bool whole_word = at == 0 || !IsWordCharacter(text[at - 1]);
    const size_t command = at + kProgram.size();
    // Text that already reads "tagwright --home ..." stops here, since --home is not a command,
    // and so does not get the option twice.
    if (!whole_word || !StartsWithCommand(text, command)) continue;
    result.append(text.substr(done, command - done)).append(home);
    done = command;
  }
  return result.append(text.substr(done));
}

}  // namespace tw::app
