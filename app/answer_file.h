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
// date, click, node, escape, close. A control of an array is written with
// its index, as "lblStep3(2)".
#pragma once

#include <filesystem>

#include "automation/scripted_ui.h"

namespace tw::app {

// Queues the file's answers. Throws std::runtime_error naming the file and
// what is wrong in it.
void LoadAnswerFile(const std::filesystem::path& file, automation::ScriptedUserInterface& ui);

}  // namespace tw::app
