// The user interface for a person using Office on Windows: message boxes
// through MessageBoxW, forms as real windows (FormWindow), the open-file
// dialog, the clipboard, the mouse pointer and the thread's message loop.
// What it shows is recorded into the thread's transcript as every
// implementation records it. Use on one thread, the one that owns the
// windows.
#pragma once

#include <memory>
#include <vector>

#include "automation/ui.h"
#include "automation/ui_recording.h"

namespace tw::automation::com {

class FormWindow;

class Win32UserInterface final : public UserInterface {
 public:
  Win32UserInterface();
  // Closes the modeless windows still open without calling their forms.
  ~Win32UserInterface() override;
  Win32UserInterface(const Win32UserInterface&) = delete;
  Win32UserInterface& operator=(const Win32UserInterface&) = delete;

  // An empty title is the component's own, "Tagwright".
  MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  // Shows the form's window and runs the thread's messages, the owner (the
  // active window) disabled, until the form unloads. A handler's error
  // closes the window and passes through; a WM_QUIT ends the loop, unloads
  // the form and is posted again for the host's own loop.
  void ShowModal(Form& form) override;
  // Shows the form's window (or brings it to the front) and returns; its
  // handlers run as the host's message loop, or DoEvents, delivers input.
  void ShowModeless(Form& form) override;
  std::string ChooseOpenFile(const OpenFileRequest& request) override;
  void SetClipboardText(std::string_view text) override;
  void SetMousePointer(MousePointer pointer) override;
  // Runs the messages waiting for the thread, the forms' keys included.
  void DoEvents() override;

 private:
  // Forgets the modeless windows that closed.
  void SweepClosedWindows();

  UiRecorder recorder_;
  std::vector<std::unique_ptr<FormWindow>> modeless_;
};

}  // namespace tw::automation::com
