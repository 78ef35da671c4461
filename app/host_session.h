// What every command that runs the component's actions sets up: the
// stand-ins for the outside applications, the user interface of the thread
// (answers from --answers, a person at a terminal, or none), and at the end
// the transcript of what the run showed and changed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "automation/scripted_ui.h"
#include "commands.h"

namespace tw::app {

class HostSession {
 public:
  explicit HostSession(const GlobalOptions& global);

  // True when someone can answer a question: a person at the terminal or
  // an answer file.
  bool can_ask() const { return can_ask_; }

  // Prints the transcript: lines for people, or the JSON object with
  // `extra` members (such as "result") added before "events".
  void PrintTranscript(const nlohmann::ordered_json& extra = nlohmann::ordered_json::object()) const;

 private:
  const GlobalOptions& global_;
  bool can_ask_ = false;
};

}  // namespace tw::app
