/*
 * Plays the part of the user from queues filled beforehand. Message boxes with a choice, form
 * showings and file dialogs each take the front entry of their own queue, and forms have one queue
 * per name. What is shown goes to the recorder, and where the script does not fit, the event is
 * recorded first and error 5 raised afterwards. Both ways of showing a form run through Show,
 * which differs only in whether the form may stay open.
 */
#include "automation/scripted_ui.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "automation/form.h"

namespace tw::automation {
namespace {

std::string DescribeBox(std::string_view prompt, int32_t style, std::string_view title) {
  std::string text = "the message box \"" + MaskConnectionSecrets(prompt) + "\" (buttons " + ButtonListText(style);
  if (!title.empty()) text += ", title \"" + MaskConnectionSecrets(title) + "\"";
  return text + ")";
}

[[noreturn]] void RaiseScriptProblem(std::string description) {
  Raise(vberr::kInvalidProcedureCall, kComponentErrorSource, std::move(description));
}

}  // namespace

void ScriptedUserInterface::QueueAnswer(MsgBoxResult answer) { answers_.push_back(answer); }

void ScriptedUserInterface::QueueFormInput(std::string form_name, std::vector<FormStep> steps) {
  form_inputs_[std::move(form_name)].push_back(std::move(steps));
}

void ScriptedUserInterface::QueueFile(std::string path) { files_.push_back(std::move(path)); }

// A form's queue stays in the map after its last batch is taken, so each queue is checked for
// emptiness, not the map.
bool ScriptedUserInterface::AllInputUsed() const {
  return answers_.empty() && files_.empty() &&
         std::all_of(form_inputs_.begin(), form_inputs_.end(), [](const auto& entry) { return entry.second.empty(); });
}

MsgBoxResult ScriptedUserInterface::MessageBox(std::string_view prompt, int32_t style, std::string_view title) {
  const std::vector<MsgBoxResult> buttons = ButtonsOf(style);
  if (buttons.size() == 1) {
    recorder_.RecordMessageBox(prompt, style, title, buttons.front());
    return buttons.front();
  }
  if (answers_.empty()) {
    // Recorded without an answer before the raise, which leaves the function; otherwise the box
    // would be missing from the transcript.
    recorder_.RecordMessageBox(prompt, style, title, std::nullopt);
    RaiseScriptProblem("No scripted answer for " + DescribeBox(prompt, style, title));
  }
  const MsgBoxResult answer = answers_.front();
  answers_.pop_front();
  // The answer has already left the queue, so one that does not fit is used up and the next box
  // gets the one after it.
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
    recorder_.RecordMessageBox(prompt, style, title, std::nullopt);
    RaiseScriptProblem("The scripted answer " + std::string(ButtonName(answer)) + " does not fit " +
                       DescribeBox(prompt, style, title));
  }
  recorder_.RecordMessageBox(prompt, style, title, answer);
  return answer;
}

void ScriptedUserInterface::ShowModal(Form& form) { Show(form, true); }

void ScriptedUserInterface::ShowModeless(Form& form) { Show(form, false); }

// Load runs before a batch is taken: if it raises, the batch stays queued and no form is recorded
// here.
void ScriptedUserInterface::Show(Form& form, bool modal) {
  form.Load();
  std::vector<FormStep> steps;
  if (auto queued = form_inputs_.find(form.name()); queued != form_inputs_.end() && !queued->second.empty()) {
    steps = std::move(queued->second.front());
    queued->second.pop_front();
  }
  // Counts the steps begun, including one that raises. If the second of three steps unloads the
  // form, the loop ends with next at 2, and the error below reports 1 step left and names
  // steps[2].
  size_t next = 0;
  try {
    while (form.loaded() && next < steps.size()) ApplyFormStep(form, steps[next++]);
  } catch (...) {
    recorder_.RecordForm(form, modal);
    throw;
  }
  // The form is recorded before a scripting problem is raised, so the
  // transcript shows what it held when the script went wrong.
  recorder_.RecordForm(form, modal);
  // A modeless form may stay loaded. It has then used all its steps, since the loop stops early
  // only when the form unloads, so the check below passes.
  if (form.loaded() && modal) {
    RaiseScriptProblem("The form " + form.name() + " (\"" + form.caption() +
                       "\") is still open and has no scripted input left after " + std::to_string(next) + " step(s)");
  }
  if (next < steps.size()) {
    RaiseScriptProblem("The form " + form.name() + " closed with " + std::to_string(steps.size() - next) +
                       " scripted step(s) left, the next one being " +
                       std::string(FormActionName(steps[next].action)) + " " + steps[next].control);
  }
}

std::string ScriptedUserInterface::ChooseOpenFile(const OpenFileRequest& request) {
  if (files_.empty()) {
    recorder_.RecordOpenFile(request, std::nullopt);
    RaiseScriptProblem("No scripted file for the open-file dialog \"" + request.title + "\"");
  }
  std::string path = std::move(files_.front());
  files_.pop_front();
  recorder_.RecordOpenFile(request, path);
  return path;
}

void ScriptedUserInterface::SetClipboardText(std::string_view text) { recorder_.RecordClipboard(text); }

void ScriptedUserInterface::SetMousePointer(MousePointer pointer) { recorder_.RecordMousePointer(pointer); }

void ScriptedUserInterface::DoEvents() { ++do_events_count_; }

}  // namespace tw::automation
