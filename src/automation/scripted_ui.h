// The user interface of tests and non-interactive runs: every answer comes
// from a queue filled beforehand, and everything shown is recorded in order
// into the calling thread's transcript. A question without a suitable queued
// answer raises an error that names it, so a run fails clearly instead of
// waiting for a person who is not there. Use on one thread.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "automation/form_input.h"
#include "automation/ui.h"
#include "automation/ui_recording.h"

namespace tw::automation {

class ScriptedUserInterface : public UserInterface {
 public:
  // The answer to the next message box that offers a choice. A box with
  // only an OK button answers OK by itself and takes nothing from the queue.
  void QueueAnswer(MsgBoxResult answer);
  // The input of one showing of the form named `form_name` (the form's own
  // name, exactly). Each showing of that form takes the next queued batch
  // and applies its steps in order; a modal showing must end with the form
  // unloaded exactly when its steps are used up.
  void QueueFormInput(std::string form_name, std::vector<FormStep> steps);
  // The answer to the next open-file dialog; the empty string cancels it.
  void QueueFile(std::string path);

  // The text last put on the clipboard.
  const std::string& ClipboardText() const { return recorder_.clipboard_text(); }
  MousePointer mouse_pointer() const { return recorder_.mouse_pointer(); }
  // How often the system let pending window messages run.
  int64_t do_events_count() const { return do_events_count_; }
  // True when every queued answer, form input and file was used.
  bool AllInputUsed() const;

  // Records the box; raises 5 when a choice has no suitable queued answer.
  MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  // Loads the form and applies its next batch until the form unloads, then
  // records it. Raises 5 when the form is still loaded and its steps have
  // run out (or none were queued), or when it unloaded before its last
  // step; errors of the form's handlers pass through unchanged.
  void ShowModal(Form& form) override;
  // Loads the form, applies its next batch if one is queued (the form may
  // stay loaded), then records it.
  void ShowModeless(Form& form) override;
  // Records the dialog; raises 5 when no file is queued.
  std::string ChooseOpenFile(const OpenFileRequest& request) override;
  void SetClipboardText(std::string_view text) override;
  void SetMousePointer(MousePointer pointer) override;
  void DoEvents() override;

 private:
  void Show(Form& form, bool modal);

  UiRecorder recorder_;
  std::deque<MsgBoxResult> answers_;
  std::map<std::string, std::deque<std::vector<FormStep>>, std::less<>> form_inputs_;
  std::deque<std::string> files_;
  int64_t do_events_count_ = 0;
};

}  // namespace tw::automation
