// The user interface for a person using Office on Windows: message boxes
// through MessageBoxW, the open-file dialog, the clipboard, the mouse
// pointer and the thread's message loop. What it shows is recorded into the
// thread's transcript as every implementation records it.
//
// The forms are not drawn yet: showing one raises error 5 naming the form,
// so a verb that needs a form fails clearly instead of hanging.
#pragma once

#include "automation/ui.h"
#include "automation/ui_recording.h"

namespace tw::automation::com {

class Win32UserInterface final : public UserInterface {
 public:
  // An empty title is the component's own, "Tagwright".
  MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  void ShowModal(Form& form) override;
  void ShowModeless(Form& form) override;
  std::string ChooseOpenFile(const OpenFileRequest& request) override;
  void SetClipboardText(std::string_view text) override;
  void SetMousePointer(MousePointer pointer) override;
  void DoEvents() override;

 private:
  UiRecorder recorder_;
};

}  // namespace tw::automation::com
