// The exit statuses of the tagwright command, as scripts rely on them.
#pragma once

namespace tw::app {

enum ExitStatus : int {
  kExitSuccess = 0,  // the command did its work
  kExitFailure = 1,  // the command ran and failed; standard error says why
  kExitUsage = 2,    // the command line was wrong; nothing was run
  // The command ran to its end, but the component told the user of a
  // failure in a message box (a refused log-on, the save message, a
  // database that did not open, quote lines ACT! refused). The component
  // marks such boxes itself (automation::ShowErrorMessage); their look is
  // the one its boxes always have, so the host never guesses from a text
  // or an icon.
  kExitErrorShown = 3,
};

}  // namespace tw::app
