// The advice the program gives ("run tagwright init ...") as command lines
// that work when followed literally: they name the --home this run was
// given, so the advice acts on the same home.
#pragma once

#include <string>
#include <string_view>

#include "commands.h"

namespace tw::app {

// `text` quoted for a POSIX shell when it holds anything but letters,
// digits and / . , : = @ % + - _ (an empty text becomes '').
std::string ShellWord(std::string_view text);

// "tagwright ARGUMENTS", with "--home DIR" before them when this run was
// given --home. `arguments` is used as it is (quote paths with ShellWord).
std::string CommandHint(const GlobalOptions& global, std::string_view arguments);

// `text` with "--home DIR" added to every "tagwright COMMAND" it holds
// (COMMAND one of the program's commands) when this run was given --home;
// for messages written without knowing the home, such as the component's.
std::string WithHomeInHints(std::string_view text, const GlobalOptions& global);

}  // namespace tw::app
