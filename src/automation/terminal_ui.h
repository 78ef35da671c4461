// The user interface of a person at the tagwright command. Message boxes
// print and ask for a button; forms print their controls and take the
// person's commands until they close; passwords are read without echo when
// the input is a terminal. Everything shown is recorded into the calling
// thread's transcript as the scripted interface records it, so --json works
// the same interactively. Use on one thread.
#pragma once

#include <istream>
#include <ostream>

#include "automation/terminal_io.h"
#include "automation/ui.h"
#include "automation/ui_recording.h"

namespace tw::automation {

class TerminalUserInterface : public UserInterface {
 public:
  // `input_is_terminal`: `in` is the process's standard input and that is a
  // terminal (see StandardInputIsTerminal), so secrets can be hidden.
  TerminalUserInterface(std::istream& in, std::ostream& out, bool input_is_terminal);

  // Asks until the person names a button or gives its number; Enter alone
  // takes the box's default button. At the end of the input a box with a
  // Cancel button answers Cancel and a box with only OK answers OK; any
  // other box raises 5 naming it.
  MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  // See ConverseWithForm; the form is recorded when the person is done.
  void ShowModal(Form& form) override;
  void ShowModeless(Form& form) override;
  // Asks for a path; Enter alone or the end of the input cancels. When the
  // request's flags demand an existing file (0x1000), asks again for a path
  // that does not exist.
  std::string ChooseOpenFile(const OpenFileRequest& request) override;
  void SetClipboardText(std::string_view text) override;
  // Nothing shows at a terminal: only recorded.
  void SetMousePointer(MousePointer pointer) override;
  void DoEvents() override {}

 private:
  void Show(Form& form, bool modal);

  TerminalIo io_;
  UiRecorder recorder_;
};

}  // namespace tw::automation
