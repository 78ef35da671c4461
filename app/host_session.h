// What every command that runs the component's actions sets up: the
// stand-ins for the outside applications, the user interface of the thread
// (answers from --answers, a person at a terminal, or none), the
// component's objects, and the transcript of what each command showed and
// changed.
//
// A single command makes one host session; `tagwright session` makes one
// for all its lines, so the component keeps its objects and its per-thread
// values from one command to the next, as Office keeps them for the life
// of the thread. Use on the thread that made it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "automation/dispatch.h"
#include "automation/ui.h"
#include "commands.h"

namespace tw::app {

class HostSession {
 public:
  explicit HostSession(const GlobalOptions& global);

  const GlobalOptions& global() const { return global_; }

  // True when someone can answer a question: a person at the terminal or
  // an answer file.
  bool can_ask() const { return can_ask_; }

  // The component's recognizer and action objects, created by ProgID on
  // first use and kept for the session. Raise what creation raises (a list
  // that cannot be read), and then try again on the next use.
  automation::ObjectRef Recognizer();
  automation::ObjectRef Action();

  // Ends one command of a session: what it showed and did not print is
  // dropped, and the thread gets back the session's own user interface (a
  // command may have put another in front of it, see AnswerDateRangeDialog).
  void EndCommand();

  // Prints what was shown and changed since the last print: lines for
  // people, or the JSON object with `extra` members (such as "result")
  // added before "events". The host reads the transcript once more at the
  // end of the run; a session's next command starts it anew (EndCommand).
  void PrintTranscript(const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

  // True once a form named `name` was shown in a transcript printed so far.
  bool FormWasShown(std::string_view name) const { return forms_shown_.count(std::string(name)) > 0; }

 private:
  GlobalOptions global_;
  bool can_ask_ = false;
  std::shared_ptr<automation::UserInterface> user_interface_;
  automation::ObjectRef recognizer_;
  automation::ObjectRef action_;
  void SetUserInterface();
  void ForgetTranscript();

  std::set<std::string> forms_shown_;
};

}  // namespace tw::app
