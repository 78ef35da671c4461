#include "automation/windows/win32_ui.h"

#include <windows.h>

#include <commdlg.h>
#undef MessageBox  // windows.h's macro would rename the member

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "automation/error.h"
#include "automation/form.h"
#include "automation/windows/form_window.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

constexpr const char* kOwnTitle = "Tagwright";

// "Description | *.ext|..." as the dialog wants it: pairs separated by NULs.
std::wstring DialogFilter(std::string_view filter) {
  std::wstring result = Widen(filter);
  for (wchar_t& c : result) {
    if (c == L'|') c = L'\0';
  }
  result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

// Passes one message of the thread on, a form's keys through the dialog
// manager first (Tab, Enter, Escape, access keys).
void DispatchThreadMessage(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (FormWindow::IsFormWindow(root) && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

MsgBoxResult Win32UserInterface::MessageBox(std::string_view prompt, int32_t style, std::string_view title) {
  const std::wstring text = Widen(prompt);
  const std::wstring caption = Widen(title.empty() ? std::string_view(kOwnTitle) : title);
  // Visual Basic's style bits are MessageBoxW's own (buttons, icon, default).
  const int answer = MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(),
                                 static_cast<UINT>(style) | MB_TASKMODAL | MB_SETFOREGROUND);
  // IDOK..IDNO are Visual Basic's vbOK..vbNo; a box that could not be shown
  // (0) counts as its first button.
  const MsgBoxResult result = answer >= 1 && answer <= 7 ? static_cast<MsgBoxResult>(answer) : ButtonsOf(style).front();
  recorder_.RecordMessageBox(prompt, style, title, result);
  return result;
}

Win32UserInterface::Win32UserInterface() = default;
Win32UserInterface::~Win32UserInterface() = default;

void Win32UserInterface::ShowModal(Form& form) {
  // A form open without waiting is shown again as one that waits.
  std::erase_if(modeless_, [&](const std::unique_ptr<FormWindow>& window) { return window->form() == &form; });
  form.Load();
  if (!form.loaded()) {  // its load handler unloaded it
    recorder_.RecordForm(form, true);
    return;
  }
  HWND owner = GetActiveWindow();
  const bool owner_was_enabled = owner && IsWindowEnabled(owner);
  std::exception_ptr failure;
  {
    FormWindow window(form, owner, true);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    window.Show();
    MSG message;
    while (window.open()) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        form.Unload();
        break;
      }
      DispatchThreadMessage(message);
    }
    failure = window.TakeFailure();
    // The owner is enabled before the window goes, so that it, and not
    // some other program, becomes active again.
    if (owner_was_enabled) EnableWindow(owner, TRUE);
  }
  if (owner_was_enabled) SetActiveWindow(owner);
  recorder_.RecordForm(form, true);
  if (failure) std::rethrow_exception(failure);
}

void Win32UserInterface::ShowModeless(Form& form) {
  SweepClosedWindows();
  form.Load();
  if (form.loaded()) {
    auto shown = std::find_if(modeless_.begin(), modeless_.end(),
                              [&](const std::unique_ptr<FormWindow>& window) { return window->form() == &form; });
    if (shown == modeless_.end()) {
      modeless_.push_back(std::make_unique<FormWindow>(form, GetActiveWindow(), false));
      shown = std::prev(modeless_.end());
    }
    (*shown)->Refresh();
    (*shown)->Show();
  }
  recorder_.RecordForm(form, false);
}

void Win32UserInterface::SweepClosedWindows() {
  std::erase_if(modeless_, [](const std::unique_ptr<FormWindow>& window) { return !window->open(); });
}


std::string Win32UserInterface::ChooseOpenFile(const OpenFileRequest& request) {
  wchar_t file[32768] = L"";
  const std::wstring title = Widen(request.title), filter = DialogFilter(request.filter);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = static_cast<DWORD>(std::size(file));
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.Flags = static_cast<DWORD>(request.flags) | OFN_EXPLORER;
  const std::string chosen = GetOpenFileNameW(&dialog) ? Narrow(file) : std::string();
  recorder_.RecordOpenFile(request, chosen);
  return chosen;
}

void Win32UserInterface::SetClipboardText(std::string_view text) {
  recorder_.RecordClipboard(text);
  const std::wstring wide = Widen(text);
  if (!OpenClipboard(nullptr)) {
    Raise(vberr::kAutomationError, "Clipboard", "The clipboard is in use by another program. Try again.");
  }
  EmptyClipboard();
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // the clipboard owns it on success
  }
  CloseClipboard();
}

void Win32UserInterface::SetMousePointer(MousePointer pointer) {
  recorder_.RecordMousePointer(pointer);
  SetCursor(LoadCursorW(nullptr, pointer == MousePointer::kHourglass ? IDC_WAIT : IDC_ARROW));
}

void Win32UserInterface::DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {  // for the host's own loop
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    DispatchThreadMessage(message);
  }
  SweepClosedWindows();
}

}  // namespace tw::automation::com
