/*
 * Plays a user against real windows from inside the thread that owns them. A timer callback finds
 * the current script through a thread-local pointer and runs one step, moving on when the step
 * reports success. Steps are built from the free functions, which locate a window, give it input,
 * or read back its text and picture. Keys and clicks are posted and take effect after the step
 * returns, while list and date choices are sent and finish within the call. A script must
 * therefore be created and destroyed on the thread whose windows it drives.
 */
#include "forms_windows/desktop.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "automation/windows/form_window.h"
#include "automation/windows/wide_text.h"

namespace tw::forms_windows {
namespace {

// 3000 ticks of 10 ms make a limit of at least 30 seconds per step, and more when the thread is
// busy, since timer messages wait behind other messages.
constexpr UINT kTickMilliseconds = 10;
constexpr int kTicksWithoutProgress = 3000;

// The script ticking on this thread (a plain pointer: nothing to destroy).
thread_local DesktopScript* ticking = nullptr;

// The search's input and result, passed through LPARAM. The pointers are borrowed, which is enough
// because the enumeration ends before FindThreadWindow returns. A null window_class accepts any
// class.
struct WindowSearch {
  const std::wstring* caption;
  const wchar_t* window_class;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  // Returning TRUE continues the enumeration and FALSE ends it, so the first visible window with
  // exactly this caption wins.
  if (!IsWindowVisible(window) || TextOf(window) != *search.caption) return TRUE;
  if (search.window_class) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring_view(name) != search.window_class) return TRUE;
  }
  search.found = window;
  return FALSE;
}

// WM_CLOSE is posted rather than sent, so no window is destroyed while the enumeration is still
// going through them.
BOOL CALLBACK CloseWindow(HWND window, LPARAM) {
  if (IsWindowVisible(window)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM data) {
  wchar_t name[16] = L"";
  GetClassNameW(child, name, 16);
  // The comparison ignores case because the system reports this class as "Static".
  if (_wcsicmp(name, L"STATIC") == 0) {
    auto& texts = *reinterpret_cast<std::wstring*>(data);
    if (!texts.empty()) texts += L'\n';
    texts += TextOf(child);
  }
  return TRUE;
}

// Searches depth first: a node, then its children, then its next sibling. A null first item, as a
// leaf's missing child gives, ends the recursion. Texts are read up to 255 characters.
HTREEITEM FindNode(HWND tree, HTREEITEM first, const std::wstring& text) {
  for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
    wchar_t buffer[256] = L"";
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 256;
    TreeView_GetItem(tree, &data);
    if (text == buffer) return item;
    if (HTREEITEM found = FindNode(tree, TreeView_GetChild(tree, item), text)) return found;
  }
  return nullptr;
}

}  // namespace

DesktopScript::DesktopScript(std::vector<Step> steps) : steps_(std::move(steps)) {
  // Set before the timer starts so that the first tick finds the script. A thread has one such
  // pointer, so a newer script takes the ticks over from an older one.
  ticking = this;
  timer_ = SetTimer(nullptr, 0, kTickMilliseconds, &Tick);
}

DesktopScript::~DesktopScript() {
  KillTimer(nullptr, timer_);
  // Cleared only if it is still this script, so that destroying an older one does not stop its
  // successor.
  if (ticking == this) ticking = nullptr;
}

void CALLBACK DesktopScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  // KillTimer does not remove a WM_TIMER already in the queue, so a tick can arrive after the
  // script is gone.
  if (ticking) ticking->RunNext();
}

void DesktopScript::RunNext() {
  // A step may run a message loop in which further ticks arrive; running_ keeps them from starting
  // the same step again inside itself.
  if (running_ || finished()) return;
  running_ = true;
  if (steps_[next_]()) {
    ++next_;
    waited_ = 0;
  } else if (++waited_ > kTicksWithoutProgress) {
    // The message is built before next_ is moved to the end, which makes finished() true. Closing
    // the windows then lets any modal loop return to the test.
    problem_ = "step " + std::to_string(next_ + 1) + " of " + std::to_string(steps_.size()) + " never became possible";
    next_ = steps_.size();
    EnumThreadWindows(GetCurrentThreadId(), &CloseWindow, 0);
  }
  running_ = false;
}

DesktopScript::Step Settle(int ticks) {
  // The counter lives in the step itself: Settle(3) returns false twice and true at the third
  // tick. Those false results count as no progress, so more than 3001 ticks would make the script
  // give up.
  return [left = ticks]() mutable { return --left <= 0; };
}

HWND FindThreadWindow(const std::wstring& caption, const wchar_t* window_class) {
  WindowSearch search{&caption, window_class, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ControlWindow(HWND form_window, const automation::Form& form, std::string_view name, int index) {
  const automation::Control& control = form.control(name, index);
  // Control identifiers follow the order of the form's controls, so the distance from the first
  // element gives the offset: the third control has kFirstControlId + 2.
  const int position = static_cast<int>(&control - form.controls().data());
  return GetDlgItem(form_window, automation::com::FormWindow::kFirstControlId + position);
}

void TypeInto(HWND edit, const std::wstring& text) {
  SetFocus(edit);
  for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
}

// Posted, because a sent click would run its handler inside the step, and a modal dialog opened
// there would block the script with running_ set.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void PressKey(HWND focus, WPARAM key) {
  SetFocus(focus);
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  // The low word is the repeat count and bits 16 to 23 hold the scan code. The key-up message also
  // sets bits 30 and 31, "was down" and "being released".
  PostMessageW(focus, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(focus, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
}

void PickItem(HWND combo, int item) {
  SetFocus(combo);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  // CB_SETCURSEL does not notify the parent, so the notification follows by hand, after the
  // selection it reports.
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

void PickDate(HWND picker, int year, int month, int day) {
  SetFocus(picker);
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  NMDATETIMECHANGE change{};
  change.nmhdr.hwndFrom = picker;
  change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(picker));
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.dwFlags = GDT_VALID;
  change.st = date;
  SendMessageW(GetParent(picker), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

bool ClickTreeNode(HWND tree, const std::wstring& text) {
  HTREEITEM item = FindNode(tree, TreeView_GetRoot(tree), text);
  RECT area{};
  // A node under a collapsed parent is found but has no rectangle, so the result is false and the
  // step can try again. TRUE asks for the text's area only, whose middle is clicked.
  if (!item || !TreeView_GetItemRect(tree, item, &area, TRUE)) return false;
  const LPARAM point = MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
  // The button-up is queued right behind the button-down because the tree waits for it while
  // handling the press.
  PostMessageW(tree, WM_LBUTTONUP, 0, point);
  return true;
}

std::wstring TextOf(HWND window) {
  // One extra character leaves room for the terminator; the resize then cuts the string to the
  // length actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring StaticTexts(HWND dialog) {
  std::wstring texts;
  EnumChildWindows(dialog, &CollectStaticText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The text is copied while locked, as the memory still belongs to the clipboard and must not
      // be freed here.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SaveScreenshot(HWND window, const std::string& name) {
  const char* folder = std::getenv("TAGWRIGHT_SCREENSHOTS");
  if (folder == nullptr || *folder == '\0') return;
  // What the screen shows now: the caller has let the window settle, so it
  // is drawn and on the screen (redrawing here would capture it half done).
  RECT area{};
  GetWindowRect(window, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ earlier = SelectObject(canvas, picture);
  BitBlt(canvas, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GDI may batch drawing calls, so the copy has to be completed before the bits are read
  // directly.
  GdiFlush();
  // BMP rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes 304.
  const DWORD row_bytes = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  const DWORD image_bytes = row_bytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image_bytes;
  info.bmiHeader.biSizeImage = image_bytes;
  std::ofstream out(std::string(folder) + "/" + name + ".bmp", std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), image_bytes);
  // A bitmap cannot be deleted while selected into a device context, so the earlier one goes back
  // first.
  SelectObject(canvas, earlier);
  DeleteObject(picture);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
}

}  // namespace tw::forms_windows
