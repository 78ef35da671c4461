// tagwright session: many commands on one component, as Office keeps one
// recognizer and one action object for the life of its thread. Each line is
// a command in the command line's own syntax (recognize, menu, invoke,
// call), parsed by the program's own parser; the component's per-thread
// values (the database name, the ACT! user's validation, the running ACT!
// program, the pick list's row count, the report date range) carry from one
// line to the next.
#pragma once

#include <filesystem>
#include <optional>

#include "commands.h"

namespace CLI {
class App;
}

namespace tw::app {

struct SessionOptions {
  std::optional<std::filesystem::path> file;  // the lines; absent: standard input
  bool interactive = false;                   // a prompt with history at the terminal
  bool stop_on_error = false;                 // end at the first line that fails
};

// The program's command line, with which each line is parsed, and the
// options its commands fill. The pointers stay owned by the caller.
struct SessionCommandLine {
  CLI::App* app;
  GlobalOptions* global;
  CLI::App* recognize;
  RecognizeOptions* recognize_options;
  CLI::App* menu;
  CLI::App* invoke;
  InvokeOptions* invoke_options;
  CLI::App* call;
  CallOptions* call_options;
};

// Runs the lines one after the other on one host session. A line that
// fails is reported (stderr, or with --json an object with "error") and the
// session goes on unless `stop_on_error`. Returns the exit status of the
// first line that failed, else success. Throws std::runtime_error when the
// file cannot be read or --interactive has no terminal.
int RunSession(const GlobalOptions& global, const SessionOptions& options, const SessionCommandLine& command_line);

}  // namespace tw::app
