// A person at the desktop, played on the thread that shows the windows.
// A script is a list of steps run one per tick of a thread timer; Windows
// makes a tick only when the thread has no other message waiting, so each
// step's messages have all been handled before the next step starts, also
// inside a form's, a message box's or the open-file dialog's own loop.
// A step returns false to be tried again at the next tick (its window is
// not there yet); a script that makes no progress for long gives up,
// records why, and closes the thread's windows so the test ends.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/form.h"

namespace tw::forms_windows {

class DesktopScript {
 public:
  using Step = std::function<bool()>;

  explicit DesktopScript(std::vector<Step> steps);
  ~DesktopScript();
  DesktopScript(const DesktopScript&) = delete;
  DesktopScript& operator=(const DesktopScript&) = delete;

  bool finished() const { return next_ == steps_.size(); }
  // Why the script gave up, or empty.
  const std::string& problem() const { return problem_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void RunNext();

  std::vector<Step> steps_;
  size_t next_ = 0;
  int waited_ = 0;
  bool running_ = false;
  std::string problem_;
  UINT_PTR timer_ = 0;
};

// A step that lets the desktop settle for a number of ticks: what a window
// draws reaches the screen a moment after it is drawn, so a screenshot
// waits for it.
DesktopScript::Step Settle(int ticks = 100);

// The visible top-level window of this thread with the caption, of the
// class when one is given ("#32770" for message boxes and common dialogs).
HWND FindThreadWindow(const std::wstring& caption, const wchar_t* window_class = nullptr);
// The window of a form's control, by the identifier the renderer gives it.
HWND ControlWindow(HWND form_window, const automation::Form& form, std::string_view name, int index = -1);

// What a person does, as the messages Windows delivers for it.
void TypeInto(HWND edit, const std::wstring& text);         // focus, then one WM_CHAR per character
void Click(HWND button);                                    // BM_CLICK
void PressKey(HWND focus, WPARAM key);                      // WM_KEYDOWN and WM_KEYUP, through the queue
void PickItem(HWND combo, int item);                        // the list's choice, as the control reports it
void PickDate(HWND picker, int year, int month, int day);   // the picker's new date, as it reports it
bool ClickTreeNode(HWND tree, const std::wstring& text);    // mouse down and up over the node's text

std::wstring TextOf(HWND window);
// The texts of a dialog's STATIC children, joined with newlines.
std::wstring StaticTexts(HWND dialog);
std::wstring ClipboardText();

// Copies what the screen shows of a window into "<folder>/<name>.bmp",
// folder from TAGWRIGHT_SCREENSHOTS; does nothing when that is unset.
void SaveScreenshot(HWND window, const std::string& name);

}  // namespace tw::forms_windows
