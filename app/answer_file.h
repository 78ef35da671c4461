// The answer file of --answers: what a person would answer, for runs
// without one. A JSON object, every member optional:
//
//   {
//     "message_boxes": ["Retry", "Cancel"],          // buttons, in order
//     "files": ["/data/Sales.dbf", ""],              // open-file dialogs; "" cancels
//     "forms": [                                      // one entry per showing
//       {"form": "frmODBCLogon",
//        "steps": [["type", "txtDatabase", "/data/Sales.dbf"],
//                  ["type", "txtUID", "clerk"],
//                  ["click", "cmdOK"]]}
//     ]
//   }
//
// A step is [action, control, value]; actions: type, pick, check, uncheck,
// date, click, node, escape, close. type, pick, date and node take a value;
// escape and close take no control. A control of an array is written with
// its index, as "lblStep3(2)". Forms are the component's: frmODBCLogon,
// Form1, Dialog.
#pragma once

#include <filesystem>

#include "automation/scripted_ui.h"

namespace tw::app {

// Queues the file's answers. Throws std::runtime_error naming the file, the
// entry ("forms[0].steps[2]", or the line and column of a JSON fault) and
// what is allowed there, for anything else: unknown members, forms,
// actions, buttons, or steps of the wrong shape. The error never quotes a
// step's values or the text where the JSON broke (a password may be there).
void LoadAnswerFile(const std::filesystem::path& file, automation::ScriptedUserInterface& ui);

}  // namespace tw::app
