// A person working a form at the terminal: the form is shown, then the
// person's commands are applied through the form's input calls, and the form
// is shown again whenever it changed, until it unloads.
#pragma once

#include "automation/form.h"
#include "automation/terminal_io.h"

namespace tw::automation {

// Runs the conversation on a loaded form. A modal form holds the person
// until it unloads; a modeless one also lets them go on with "done". When
// the input ends, a modal form is sent Escape; if that does not unload it,
// raises 5 naming the form. Input the form refuses is reported to the
// person, who may try again; errors of the form's handlers pass through.
void ConverseWithForm(Form& form, TerminalIo& io, bool modal);

}  // namespace tw::automation
