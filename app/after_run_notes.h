// Notes for the person on standard error after a command ran: what the run
// did that the component itself does not say and a newcomer would not
// expect.
#pragma once

#include <ostream>

namespace tw::app {

// A message box that showed an error as a bare number and text: what to do.
// After a generation of the account list: which companies have "&" in
// their name, which the list writes as a blank, so they are never tagged.
void PrintAfterRunNotes(std::ostream& err);

}  // namespace tw::app
