// The program's commands and options as plain data, taken from the same
// definitions that print --help, and the documents made from them: the
// manual page and the shell completion scripts. None of their text is
// written twice.
#pragma once

#include <string>
#include <vector>

namespace tw::app {

struct OptionReference {
  std::string name;         // "--home", or the name of an argument ("text")
  std::string value;        // what the option takes ("DIR"); empty for a flag
  std::string description;
  bool argument = false;    // a positional argument, not an option
  bool required = false;
};

struct CommandReference {
  std::string usage;        // "tagwright lists promote"
  std::string name;         // "promote"; the program's name at the top
  std::string description;
  std::vector<OptionReference> options;
  std::string notes;        // what --help prints below the options
  std::string example;      // a command line that shows the command at work
  std::vector<CommandReference> commands;
};

// A man(7) page for section 1: NAME and SYNOPSIS, the global options, every
// command with its options, notes and example, and the program's notes (the
// exit statuses) as EXIT STATUS.
std::string ManualPage(const CommandReference& program, const std::string& version);

// A bash script that completes the program's commands and options (and
// file or folder names after options that take a FILE, PATH or DIR); it
// defines a function and registers it with `complete`.
std::string BashCompletion(const CommandReference& program);

// The same for zsh, as a completion function file ("_tagwright" in fpath).
std::string ZshCompletion(const CommandReference& program);

}  // namespace tw::app
