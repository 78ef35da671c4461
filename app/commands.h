// The commands of tagwright. Each returns the process exit code; errors are
// reported on stderr by the caller from the exceptions they throw.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw::app {

struct GlobalOptions {
  std::filesystem::path home;  // empty: the folder of the component's file
  bool json = false;
};

struct InitOptions {
  bool force = false;  // replace list files that are already there
};
int RunInit(const GlobalOptions& global, const InitOptions& options);

struct RecognizeOptions {
  std::optional<std::string> text;  // absent: read standard input
};
int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options);

// The home the commands work on: --home, else $TAGWRIGHT_HOME, else the
// folder of the component's file.
std::filesystem::path ResolveHome(const GlobalOptions& global);

}  // namespace tw::app
