/*
 * Runs a form in a top-level window with one child window per control. Messages go from Procedure
 * to Handle, then through OnCommand or OnNotify to Deliver, which passes the person's input to the
 * form and calls Refresh to show what the form made of it. Tree clicks take their own way in,
 * through TreeProcedure. The form's controls, control_windows_ and shown_ share one index, and
 * refreshing_ keeps the notifications caused by Refresh from reaching the form as input. A failure
 * in a modal window is stored for TakeFailure, while a modeless one shows it in a message box.
 */
#include "automation/windows/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "automation/error.h"
#include "automation/form_input.h"
#include "automation/windows/control_windows.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

constexpr const wchar_t* kWindowClass = L"TagwrightForm";
// The window property under which each tree keeps the procedure that TreeProcedure replaced.
constexpr const wchar_t* kTreeProcedureProperty = L"TagwrightTreeProcedure";
// Posted to a modeless window whose form unloaded: it goes once the handler
// that unloaded it has returned.
constexpr UINT kDestroyLater = WM_APP + 1;
// Room kept right of and below the last control when the form's own size
// would cut it off.
constexpr int kMarginTwips = 120;

// Finds the module this code lies in from the function's own address, so it is right in a DLL as
// well as in a program. The reference count is left alone, so there is nothing to release.
HINSTANCE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

// Registered once per loaded module (a class of an unloaded copy of the
// module is another class, as its instance differs).
void RegisterWindowClass(WNDPROC procedure) {
  HINSTANCE module = OwnModule();
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  // The class is already there from an earlier form; registering it again would fail.
  if (GetClassInfoExW(module, kWindowClass, &known)) return;
  // The date picker and tree classes must exist before CreateControls makes windows of them.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = module;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour given as a brush has to be its index plus one, so that index 0 is not taken
  // for no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);
}

// The DPI of the monitor a window is on (Windows 10 and later), else the
// screen's.
int DpiOf(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up at run time, once, because a direct import would keep the module from loading on a
  // Windows without the function.
  static const auto dpi_for_window = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpi_for_window && window) {
    if (const UINT dpi = dpi_for_window(window)) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The font message boxes and dialogs use.
HFONT DialogFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // Deleting a stock font does no harm, so the destructor need not know which kind it holds.
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A control's rectangle in twips on the form: within its frame when it has one.
RECT TwipsRect(const Form& form, const Control& control) {
  // All controls are direct children of the form window, so a frame's position is added to what it
  // holds: a control at 120 in a frame at 300 lands at 420.
  int left = control.left, top = control.top;
  if (!control.container.empty()) {
    for (const Control& frame : form.controls()) {
      if (frame.name == control.container && frame.index < 0) {
        left += frame.left;
        top += frame.top;
        break;
      }
    }
  }
  return {left, top, left + control.width, top + control.height};
}

// WS_CLIPCHILDREN keeps the form from painting over its controls, and so also from filling the
// inside of a frame.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kModelessStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// A form's Width and Height are its outer size; the client area keeps
// that, but grows where a control would otherwise be cut off.
SIZE ClientSize(const Form& form, int dpi, DWORD style, DWORD extended_style) {
  // An empty client area grows to just the borders and caption, which are then taken off the
  // form's outer size.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, extended_style);
  int width = TwipsToPixels(form.width(), dpi) - (frame.right - frame.left);
  int height = TwipsToPixels(form.height(), dpi) - (frame.bottom - frame.top);
  for (const Control& control : form.controls()) {
    // Hidden controls and those without a width do not enlarge the window.
    if (!control.visible || control.width <= 0) continue;
    const RECT twips = TwipsRect(form, control);
    // Half of kMarginTwips stays free, 60 twips or 4 pixels at 96 dpi. A control whose right edge
    // is at 3200 twips asks for a client width of 3260, or 217 pixels.
    width = std::max(width, TwipsToPixels(twips.right + kMarginTwips / 2, dpi));
    height = std::max(height, TwipsToPixels(twips.bottom + kMarginTwips / 2, dpi));
  }
  return {width, height};
}

// Centred on the owner, or on the work area when there is none.
POINT CentredPosition(HWND owner, SIZE outer) {
  RECT area{};
  // A minimised owner has no useful position on the screen, so the work area serves instead.
  if (!owner || !GetWindowRect(owner, &area) || IsIconic(owner)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // Negative results become 0: for an owner from 50 to 450 and a window 600 wide, 50 + (400 - 600)
  // / 2 is -50, so the window starts at 0.
  return {std::max(0L, area.left + (area.right - area.left - outer.cx) / 2),
          std::max(0L, area.top + (area.bottom - area.top - outer.cy) / 2)};
}

std::string RuntimeErrorText(const AutomationError& error) {
  return "Run-time error '" + std::to_string(error.number()) + "':\n\n" + error.description();
}

}  // namespace

// The window is made small first because its dpi is known only once it exists; then it is
// measured, sized and centred. The controls must exist before Refresh fills them, and all of it
// stays hidden until Show.
FormWindow::FormWindow(Form& form, HWND owner, bool modal) : form_(&form), modal_(modal) {
  RegisterWindowClass(&Procedure);
  const DWORD style = modal ? kModalStyle : kModelessStyle;
  // WS_EX_APPWINDOW gives a modeless form its own taskbar button even when it has an owner.
  const DWORD extended_style = modal ? WS_EX_DLGMODALFRAME : WS_EX_APPWINDOW;
  const std::wstring caption = Widen(form.caption());
  window_ = CreateWindowExW(extended_style, kWindowClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            100, 100, owner, nullptr, OwnModule(), this);
  if (window_ == nullptr) {
    Raise(vberr::kAutomationError, "Tagwright",
          "The window of the form " + form.name() + " could not be made. Close some windows and try again.");
  }
  const int dpi = DpiOf(window_);
  const SIZE client = ClientSize(form, dpi, style, extended_style);
  RECT outer{0, 0, client.cx, client.cy};
  // Goes back from the client area to the outer size, with the same styles that ClientSize used.
  AdjustWindowRectEx(&outer, style, FALSE, extended_style);
  const SIZE outer_size{outer.right - outer.left, outer.bottom - outer.top};
  const POINT position = CentredPosition(owner, outer_size);
  SetWindowPos(window_, nullptr, position.x, position.y, outer_size.cx, outer_size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  font_ = DialogFont();
  CreateControls(dpi, font_);
  Refresh();
}

FormWindow::~FormWindow() {
  form_ = nullptr;  // whatever the window still says, the form hears nothing
  // Sends WM_DESTROY and WM_NCDESTROY through Handle, which frees the tree images and clears
  // window_. It is skipped when the window has already gone.
  if (window_) DestroyWindow(window_);
  // Deleted last, as the controls use this font for as long as they exist.
  if (font_) DeleteObject(font_);
}

void FormWindow::CreateControls(int dpi, HFONT font) {
  const std::vector<Control>& controls = form_->controls();
  control_windows_.assign(controls.size(), nullptr);
  // Blank records, so the first Refresh writes whatever differs from a default Control.
  shown_.assign(controls.size(), Control{});
  // Tab follows the z-order, which is the order of making: the controls in
  // their TabIndex order, then the frames, which lie beneath what they hold.
  std::vector<size_t> order(controls.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so controls with equal tab_index keep the form's order. A frame with index 0, a button
  // with 2 and a text box with 1 are made as text box, button, frame.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const bool a_frame = controls[a].kind == ControlKind::kFrame, b_frame = controls[b].kind == ControlKind::kFrame;
    if (a_frame != b_frame) return b_frame;
    return controls[a].tab_index < controls[b].tab_index;
  });
  for (size_t i : order) {
    const Control& control = controls[i];
    const RECT twips = TwipsRect(*form_, control);
    const RECT pixels{TwipsToPixels(twips.left, dpi), TwipsToPixels(twips.top, dpi), TwipsToPixels(twips.right, dpi),
                      TwipsToPixels(twips.bottom, dpi)};
    const int id = kFirstControlId + static_cast<int>(i);
    HWND window = CreateControlWindow(window_, control, id, pixels, font, dpi);
    // Kinds without a window leave a null here, which keeps the indexes in step with the form's
    // controls.
    control_windows_[i] = window;
    if (window && control.kind == ControlKind::kCommandButton && control.is_default) default_button_id_ = id;
    if (window && control.kind == ControlKind::kTreeView) {
      auto original = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeProcedure)));
      // Has to follow the replacement at once: TreeProcedure finds the original procedure only
      // through this property.
      SetPropW(window, kTreeProcedureProperty, reinterpret_cast<HANDLE>(original));
    }
  }
}

void FormWindow::Show() {
  if (!window_) return;
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  if (const Control* focus = form_ ? form_->focus() : nullptr) {
    // focus() points into the form's own controls, so the distance from the first one is the
    // index.
    const int index = static_cast<int>(focus - form_->controls().data());
    if (index >= 0 && index < static_cast<int>(control_windows_.size()) && control_windows_[index]) {
      SetFocus(control_windows_[index]);
    }
  }
}

void FormWindow::Refresh() {
  if (!form_ || !window_) return;
  // Setting text or a selection makes the controls send the same notifications as a person's
  // input; Deliver drops them while this is set.
  refreshing_ = true;
  const std::vector<Control>& controls = form_->controls();
  // Stops at the shorter list, so a control without a slot in control_windows_ is passed over.
  for (size_t i = 0; i < controls.size() && i < control_windows_.size(); ++i) {
    ShowControlData(control_windows_[i], controls[i], shown_[i]);
  }
  refreshing_ = false;
}

// True while input can still be delivered; it turns false when the window goes, the form unloads
// or a modal form fails.
bool FormWindow::open() const { return window_ && form_ && form_->loaded() && !failed_; }

// Hands the failure over once; a second call gives null.
std::exception_ptr FormWindow::TakeFailure() { return std::exchange(failure_, nullptr); }

bool FormWindow::IsFormWindow(HWND window) {
  // Longer class names are cut to fit, and cannot then equal the much shorter kWindowClass.
  wchar_t name[32] = L"";
  return window && GetClassNameW(window, name, static_cast<int>(std::size(name))) &&
         std::wstring_view(name) == kWindowClass;
}

// Null is turned away explicitly, because control kinds without a window have null entries that it
// would match.
int FormWindow::IndexOf(HWND control) const {
  const auto found = std::find(control_windows_.begin(), control_windows_.end(), control);
  return found == control_windows_.end() || !control ? -1 : static_cast<int>(found - control_windows_.begin());
}

// The one way input reaches the form. Input is dropped when the form is closed or while Refresh is
// writing; afterwards the window shows the form's state, or goes away if the input unloaded the
// form.
template <class Input>
void FormWindow::Deliver(Input input) {
  if (!open() || refreshing_) return;
  try {
    input(*form_);
  } catch (const InputRefused&) {
    // The form would not take it: the control shows the form's value again.
  } catch (...) {
    Fail(std::current_exception());
    return;
  }
  // Checked again because the form's handlers have run in between and may have brought the window
  // down.
  if (!form_ || !window_) return;
  if (form_->loaded()) {
    Refresh();
  } else if (!modal_) {
    // Only hidden for now, since the control whose message led here is still at work further up
    // the stack. A modal window is left alone: open() now answers false.
    ShowWindow(window_, SW_HIDE);
    PostMessageW(window_, kDestroyLater, 0, 0);
  }
}

void FormWindow::Fail(std::exception_ptr failure) {
  // Whoever opened a modal form can receive the error, so it is kept, and failed_ makes open()
  // false. A modeless form has no such caller and tells the person instead.
  if (modal_) {
    failed_ = true;
    failure_ = failure;
    return;
  }
  std::string text = "The window " + form_->caption() + " met an unexpected error.";
  try {
    // Thrown again only to sort it by type: the runtime's errors show their number, other standard
    // exceptions add their text, and the rest keep the general sentence.
    std::rethrow_exception(failure);
  } catch (const AutomationError& error) {
    text = RuntimeErrorText(error);
  } catch (const std::exception& error) {
    text += std::string("\n\n") + error.what();
  } catch (...) {
  }
  const std::wstring wide = Widen(text), title = Widen("Tagwright");
  MessageBoxW(window_, wide.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
  Refresh();
}

void FormWindow::OnCommand(int id, int code, HWND control) {
  if (id == IDCANCEL && control == nullptr) {  // Escape, through IsDialogMessageW
    Deliver([](Form& form) { form.UserPressesEscape(); });
    return;
  }
  const int index = IndexOf(control);
  if (index < 0) return;
  const Control& shown = shown_[static_cast<size_t>(index)];
  // Copied, with the array index, because the Refresh inside Deliver overwrites the record that
  // `shown` refers to.
  const std::string name = shown.name;
  const int array_index = shown.index;
  switch (shown.kind) {
    case ControlKind::kCommandButton:
      if (code == BN_CLICKED) Deliver([&](Form& form) { form.UserClicks(name, array_index); });
      return;
    case ControlKind::kCheckBox:
      if (code == BN_CLICKED) {
        // An automatic check box has already changed by the time it reports the click, so this is
        // the new state.
        const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        Deliver([&](Form& form) { form.UserToggles(name, checked, array_index); });
      }
      return;
    case ControlKind::kTextBox:
      if (code == EN_CHANGE) {
        // Read before Deliver, so the form gets the text as it stood when the control reported the
        // change.
        std::string text = WindowText(control);
        Deliver([&](Form& form) { form.UserTypes(name, std::move(text), array_index); });
      }
      return;
    case ControlKind::kComboBox:
      if (code == CBN_SELCHANGE) {
        const auto picked = SendMessageW(control, CB_GETCURSEL, 0, 0);
        // No selection is reported as -1. The item is taken from shown_, whose list is the one the
        // window was filled with.
        if (picked < 0 || static_cast<size_t>(picked) >= shown.items.size()) return;
        const std::string item = shown.items[static_cast<size_t>(picked)];
        Deliver([&](Form& form) { form.UserPicks(name, item, array_index); });
      }
      return;
    default: return;
  }
}

// Handles the controls that report through WM_NOTIFY, the date picker and the tree; notifications
// from other windows are ignored.
void FormWindow::OnNotify(const NMHDR& header) {
  const int index = IndexOf(header.hwndFrom);
  if (index < 0) return;
  const Control& shown = shown_[static_cast<size_t>(index)];
  const std::string name = shown.name;
  if (header.code == DTN_DATETIMECHANGE && shown.kind == ControlKind::kDatePicker) {
    if (const std::optional<double> date = PickedDate(header.hwndFrom)) {
      Deliver([&](Form& form) { form.UserSetsDate(name, *date, shown.index); });
    } else {
      Refresh();
    }
  } else if (header.code == DTN_CLOSEUP && shown.kind == ControlKind::kDatePicker) {
    // The drop-down calendar closed on a day: the picker's Click.
    Deliver([&](Form& form) { form.UserClicks(name, shown.index); });
  } else if (header.code == TVN_SELCHANGEDW && shown.kind == ControlKind::kTreeView) {
    // A mouse click is one gesture, delivered by the tree's own procedure;
    // a selection moved with the keys is a node click of its own.
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    // This also leaves out selections made by the program, such as those from ShowControlData.
    if (change.action != TVC_BYKEYBOARD) return;
    if (const std::optional<std::string> key = NodeKeyOf(header.hwndFrom, change.itemNew.hItem, shown)) {
      Deliver([&](Form& form) { form.UserSelectsNode(name, *key, FormEvent::kNodeClick); });
    }
  }
}

LRESULT FormWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lparam));
      return 0;
    case DM_GETDEFID:
      // IsDialogMessageW asks this to learn which button Enter presses; 0 means there is none.
      return default_button_id_ ? MAKELRESULT(default_button_id_, DC_HASDEFID) : 0;
    case WM_CLOSE:  // the close box: the form unloads without any button
      // Not passed on to DefWindowProcW, which would destroy the window at once without asking the
      // form.
      Deliver([](Form& form) { ApplyFormStep(form, {FormAction::kClose, {}, -1, {}}); });
      return 0;
    case kDestroyLater:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children are destroyed, so the trees can still hand
      // back their image lists.
      for (size_t i = 0; i < control_windows_.size(); ++i) {
        if (control_windows_[i]) ReleaseControlWindow(control_windows_[i], shown_[i]);
      }
      return 0;
    case WM_NCDESTROY:
      // The last message a window gets. The null handle keeps the destructor from destroying it
      // again and makes open() false.
      window_ = nullptr;
      control_windows_.clear();
      return 0;
    default: return DefWindowProcW(window_, message, wparam, lparam);
  }
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Stored here because messages arrive before CreateWindowExW returns, and Handle already needs
    // the window.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, or after the link is cut, get the default treatment.
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
  const LRESULT result = self->Handle(message, wparam, lparam);
  // Cut only after Handle has dealt with the message, as Handle needs the object to clear its
  // members.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return result;
}

LRESULT CALLBACK FormWindow::TreeProcedure(HWND tree, UINT message, WPARAM wparam, LPARAM lparam) {
  // Read before the WM_NCDESTROY branch removes the property, since that last message still has to
  // be passed on.
  auto original = reinterpret_cast<WNDPROC>(GetPropW(tree, kTreeProcedureProperty));
  if (message == WM_NCDESTROY) {
    RemovePropW(tree, kTreeProcedureProperty);
    // Puts the tree's own procedure back before it handles the final message.
    SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    return CallWindowProcW(original, tree, message, wparam, lparam);
  }
  if (message != WM_LBUTTONDOWN) return CallWindowProcW(original, tree, message, wparam, lparam);
  // A click on a node: the tree selects it and follows the button until it
  // is released; then the form hears the whole gesture (MouseDown,
  // NodeClick, MouseUp, Click), as it hears it from every interface.
  const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  // Found before the tree handles the press, because the tree may have scrolled by the time that
  // call returns.
  HTREEITEM item = TreeItemAt(tree, point);
  const LRESULT result = CallWindowProcW(original, tree, message, wparam, lparam);
  // Trees are direct children of the form window, whose user data holds the FormWindow, or null
  // once that window is gone.
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(GetParent(tree), GWLP_USERDATA));
  const int index = self ? self->IndexOf(tree) : -1;
  if (item && index >= 0) {
    const Control& shown = self->shown_[static_cast<size_t>(index)];
    if (const std::optional<std::string> key = NodeKeyOf(tree, item, shown)) {
      // Copied for the same reason as in OnCommand: delivering the click rewrites shown_.
      const std::string name = shown.name;
      self->Deliver([&](Form& form) { ApplyFormStep(form, {FormAction::kNode, name, -1, *key}); });
    }
  }
  return result;
}

}  // namespace tw::automation::com
