// The user-interface seam: message boxes, forms, the open-file dialog, the
// clipboard, the mouse pointer and "let pending window messages run". The
// system calls only this interface; a scripted implementation serves tests
// and non-interactive runs, a terminal one serves a person at the command.
// An implementation draws controls and feeds input into them; it holds no
// logic of the system (that lives in the forms' handlers).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::automation {

class Form;

// Visual Basic's MsgBox button sets (the low bits of its style argument).
namespace msgbox {
inline constexpr int32_t kOkOnly = 0;
inline constexpr int32_t kOkCancel = 1;
inline constexpr int32_t kAbortRetryIgnore = 2;
inline constexpr int32_t kYesNoCancel = 3;
inline constexpr int32_t kYesNo = 4;
inline constexpr int32_t kRetryCancel = 5;
}  // namespace msgbox

// Visual Basic's MsgBox results.
enum class MsgBoxResult : int32_t { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

// The buttons of a style, in the order a message box shows them.
std::vector<MsgBoxResult> ButtonsOf(int32_t style);
std::string_view ButtonName(MsgBoxResult result);  // "OK", "Cancel", "Retry", ...
std::optional<MsgBoxResult> ButtonFromName(std::string_view name);  // case-insensitive

enum class MousePointer : int32_t { kDefault = 0, kHourglass = 11 };

struct OpenFileRequest {
  std::string title;
  int32_t flags = 0;
  std::string filter;  // "Description | *.ext"
};

class UserInterface {
 public:
  virtual ~UserInterface();

  // Shows a modal message box and returns the button chosen. An empty title
  // means the application's own title.
  virtual MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) = 0;
  // Loads the form if needed, shows it modally and returns once it has
  // unloaded (its handlers unload it).
  virtual void ShowModal(Form& form) = 0;
  // Loads the form if needed and shows it; returns at once.
  virtual void ShowModeless(Form& form) = 0;
  // The file the user picked, or the empty string when the dialog was cancelled.
  virtual std::string ChooseOpenFile(const OpenFileRequest& request) = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual void SetMousePointer(MousePointer pointer) = 0;
  // Lets pending window messages run (Visual Basic's DoEvents).
  virtual void DoEvents() = 0;
};

}  // namespace tw::automation
