// The exit statuses of the tagwright command, as scripts rely on them.
#pragma once

namespace tw::app {

enum ExitStatus : int {
  kExitSuccess = 0,  // the command did its work
  kExitFailure = 1,  // the command ran and failed; standard error says why
  kExitUsage = 2,    // the command line was wrong; nothing was run
};

}  // namespace tw::app
