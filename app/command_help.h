// The help of every command, finished once all commands are defined.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace tw::app {

// Adds to each command's --help the global options (they may follow the
// command) and an example, and gives the program two hidden options that
// print documents made from the same definitions: --help-man (the manual
// page, troff) and --completion bash|zsh (a completion script). Both end
// the run as a success. Call after every command and option is added.
void FinishHelp(CLI::App& program, const std::string& version);

}  // namespace tw::app
