#include "answer_file.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "automation/regular_file.h"

namespace tw::app {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("the answer file " + file.string() + " " + what);
}

automation::FormStep ParseStep(const std::filesystem::path& file, const json& step) {
  if (!step.is_array() || step.empty() || step.size() > 3 || !step[0].is_string()) {
    Fail(file, "has a form step that is not [action, control, value]: " + step.dump());
  }
  const auto action = automation::FormActionFromName(step[0].get<std::string>());
  if (!action) Fail(file, "names an unknown form action \"" + step[0].get<std::string>() + "\"");
  automation::FormStep result;
  result.action = *action;
  if (step.size() > 1) {
    std::string control = step[1].get<std::string>();
    if (auto open = control.find('('); open != std::string::npos && control.back() == ')') {
      result.index = std::stoi(control.substr(open + 1));
      control.resize(open);
    }
    result.control = control;
  }
  if (step.size() > 2) result.value = step[2].is_string() ? step[2].get<std::string>() : step[2].dump();
  return result;
}

}  // namespace

void LoadAnswerFile(const std::filesystem::path& file, automation::ScriptedUserInterface& ui) {
  std::string text;
  if (const std::error_code error = automation::ReadRegularFile(file, text)) {
    Fail(file, "cannot be read (" + error.message() + "): check the path given to --answers");
  }
  json answers;
  try {
    answers = json::parse(text);
  } catch (const json::parse_error& error) {
    Fail(file, std::string("is not valid JSON: ") + error.what());
  }
  if (!answers.is_object()) Fail(file, "must hold a JSON object");
  try {
    for (const json& button : answers.value("message_boxes", json::array())) {
      const auto result = automation::ButtonFromName(button.get<std::string>());
      if (!result) Fail(file, "names an unknown message box button \"" + button.get<std::string>() + "\"");
      ui.QueueAnswer(*result);
    }
    for (const json& name : answers.value("files", json::array())) ui.QueueFile(name.get<std::string>());
    for (const json& form : answers.value("forms", json::array())) {
      std::vector<automation::FormStep> steps;
      for (const json& step : form.at("steps")) steps.push_back(ParseStep(file, step));
      ui.QueueFormInput(form.at("form").get<std::string>(), std::move(steps));
    }
  } catch (const json::exception& error) {
    Fail(file, std::string("has a member of the wrong shape: ") + error.what());
  }
}

}  // namespace tw::app
