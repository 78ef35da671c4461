// One form drawn as a real Win32 window: each control as its standard
// control, positions converted from twips at the window's DPI, the dialog
// font, Tab going through the controls in their TabIndex order. What a
// person does to a control is fed into the form through the same calls the
// scripted and terminal interfaces use (Form::User*, ApplyFormStep), so the
// form's handlers fire on the same events; afterwards the window shows what
// the form then holds. The window holds no logic of the system.
//
// The control of the form's n-th control (Form::controls()) has the window
// identifier kFirstControlId + n, so tools and tests can find it.
//
// Use on the thread that made it; that thread must run a message loop that
// passes the window's keyboard messages through IsDialogMessageW, so that
// Tab, Enter (the default button) and Escape (the cancel button) work.
#pragma once

#include <windows.h>

#include <exception>
#include <vector>

#include "automation/form.h"

namespace tw::automation::com {

class FormWindow {
 public:
  static constexpr int kFirstControlId = 1000;

  // Makes the window of the loaded `form`, hidden, owned by `owner` (may
  // be nullptr). A handler's error ends a modal window and is kept for the
  // caller (TakeFailure); for a modeless window no caller waits, so it is
  // shown in a message box, as Visual Basic shows a run-time error.
  FormWindow(Form& form, HWND owner, bool modal);
  // Destroys the window; the form is not called again, so it may already
  // be gone.
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Shows and activates the window, the focus on the form's focus control.
  void Show();
  // Puts what the form holds into the controls.
  void Refresh();
  HWND handle() const { return window_; }
  const Form* form() const { return form_; }
  // True while the window is there, its form loaded and no handler failed.
  bool open() const;
  // The error a handler raised in a modal window, or nullptr.
  std::exception_ptr TakeFailure();

  // True for the top-level window of a form.
  static bool IsFormWindow(HWND window);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK TreeProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(int id, int code, HWND control);
  void OnNotify(const NMHDR& header);
  // Applies a person's input to the form and shows the outcome: refused
  // input is undone on the screen, a form that unloaded closes its window.
  template <class Input>
  void Deliver(Input input);
  void Fail(std::exception_ptr failure);
  // The index into the form's controls of a control window, or -1.
  int IndexOf(HWND control) const;
  void CreateControls(int dpi, HFONT font);

  Form* form_;
  HWND window_ = nullptr;
  bool modal_;
  bool refreshing_ = false;
  bool failed_ = false;
  std::exception_ptr failure_;
  HFONT font_ = nullptr;
  int default_button_id_ = 0;
  std::vector<HWND> control_windows_;  // by index into the form's controls
  std::vector<Control> shown_;         // what each control window shows
  WNDPROC tree_procedure_ = nullptr;
};

}  // namespace tw::automation::com
