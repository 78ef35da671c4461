/*
 * Makes the Win32 child window for each kind of control and carries data both ways between that
 * window and its Control record. CreateControlWindow takes class and styles from KindOf, and
 * ShowControlData then writes in whatever differs from the window's state or from the last
 * snapshot, `shown`. WindowText, PickedDate, NodeKeyOf and TreeItemAt read back what a person did.
 * Each tree item stores its index in the node list it was filled from, so keys can be looked up
 * only against that same list. ReleaseControlWindow has to run while the tree window still exists.
 */
#include "automation/windows/control_windows.h"

#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

// A drop-down list's window is as tall as the list it drops.
constexpr int kDroppedListItems = 8;
constexpr int kTreeImageSize = 16;  // at 96 dots per inch
// Every pixel of this colour becomes transparent in the image list, so no picture may use it for
// drawing.
constexpr COLORREF kImageMask = RGB(255, 0, 255);
// The two indexes follow the strip in MakeTreeImages: the left square is image 0, the right one
// image 1.
constexpr int kFolderImage = 0;
constexpr int kItemImage = 1;

// What CreateWindowExW needs for one kind of control; a null window_class means the kind has no
// window.
struct WindowKind {
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
};

// The styles leave out WS_CHILD, which CreateControlWindow adds, and WS_VISIBLE: a new window
// stays hidden until ShowControlData shows it.
WindowKind KindOf(const Control& control) {
  switch (control.kind) {
    case ControlKind::kLabel: return {L"STATIC", SS_LEFT, 0};
    case ControlKind::kTextBox:
      return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | (control.masked() ? ES_PASSWORD : 0u), WS_EX_CLIENTEDGE};
    case ControlKind::kComboBox: return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::kCheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::kCommandButton:
      return {L"BUTTON", WS_TABSTOP | static_cast<DWORD>(control.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
    // Frames and the controls they hold are siblings under the form, and FrameProcedure fills the
    // whole inside. WS_CLIPSIBLINGS keeps that fill from covering the controls that lie above.
    case ControlKind::kFrame: return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case ControlKind::kDatePicker: return {DATETIMEPICK_CLASSW, WS_TABSTOP | DTS_SHORTDATEFORMAT, 0};
    case ControlKind::kTreeView:
      return {WC_TREEVIEWW, WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
    case ControlKind::kImageList:
    case ControlKind::kCommonDialog: break;
  }
  return {nullptr, 0, 0};
}

// A folder (a node with children) and a sheet (an item), drawn as the
// small pictures of a tree's image list.
HIMAGELIST MakeTreeImages(int dpi) {
  // 16 * 15 is 240 twips, which gives 16 pixels at 96 dpi and 24 at 144.
  const int size = TwipsToPixels(kTreeImageSize * 15, dpi);  // 16 pixels at 96 dpi
  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would have no colours.
  HBITMAP strip = CreateCompatibleBitmap(screen, 2 * size, size);
  ReleaseDC(nullptr, screen);
  HGDIOBJ earlier = SelectObject(canvas, strip);
  auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
    // Coordinates are sixteenths of one picture's side, so the drawing scales with dpi: at size
    // 24, an edge at 7 lands on pixel 10 (10.5 cut down).
    const RECT area{left * size / 16, top * size / 16, right * size / 16, bottom * size / 16};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(canvas, &area, brush);
    DeleteObject(brush);
  };
  // 32 sixteenths cover both squares; what the later fills leave uncovered stays transparent.
  fill(0, 0, 32, 16, kImageMask);
  fill(1, 3, 7, 5, RGB(200, 150, 40));     // the folder's tab
  fill(1, 4, 15, 14, RGB(200, 150, 40));   // its outline
  fill(2, 6, 14, 13, RGB(250, 215, 90));   // its face
  fill(19, 1, 29, 15, RGB(90, 90, 90));    // the sheet's outline
  fill(20, 2, 28, 14, RGB(255, 255, 255)); // the sheet
  // Three lines of text, at 4, 7 and 10 sixteenths from the top.
  for (int line = 4; line <= 11; line += 3) fill(21, line, 27, line + 1, RGB(60, 90, 170));
  // The strip must be out of the device context before ImageList_AddMasked can use it. The image
  // list keeps its own copy, so the strip is deleted afterwards.
  SelectObject(canvas, earlier);
  DeleteDC(canvas);
  ImageList_AddMasked(images, strip, kImageMask);
  DeleteObject(strip);
  return images;
}

// Rebuilds the whole tree in list order. A parent is looked up among the items already inserted,
// so a node listed before its parent, or naming an unknown one, goes to the top level.
void FillTree(HWND tree, const Control& control) {
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  std::map<std::string, HTREEITEM, std::less<>> items;
  std::map<std::string, bool, std::less<>> has_children;
  for (const TreeNode& node : control.nodes) has_children[node.parent_key] = true;
  for (size_t i = 0; i < control.nodes.size(); ++i) {
    const TreeNode& node = control.nodes[i];
    const auto parent = items.find(node.parent_key);
    std::wstring text = Widen(node.text);
    const int image = has_children.count(node.key) ? kFolderImage : kItemImage;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent == items.end() ? TVI_ROOT : parent->second;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = text.data();
    // The index into control.nodes, which NodeKeyOf turns back into a key.
    insert.item.lParam = static_cast<LPARAM>(i);
    // A tree item has a separate picture for when it is selected; both are set so that selecting
    // does not change it.
    insert.item.iImage = insert.item.iSelectedImage = image;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Nodes without a key cannot be parents. With duplicate keys the first item stays in the map,
    // so later children hang under that one.
    if (item && !node.key.empty()) items.emplace(node.key, item);
  }
  // Every branch open, so each node can be seen and clicked at once.
  for (const auto& [key, item] : items) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

// Searches depth first: an item, then everything below it, then its next sibling. `control` must
// hold the nodes the tree was filled from, and a null `first` simply finds nothing.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM first, const Control& control, std::string_view key) {
  for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
    if (NodeKeyOf(tree, item, control) == key) return item;
    if (HTREEITEM found = FindTreeItem(tree, TreeView_GetChild(tree, item), control, key)) return found;
  }
  return nullptr;
}

// An EDIT reports this write with EN_CHANGE just as it reports typing, so the form window has to
// ignore notifications meanwhile.
void SetText(HWND window, const std::string& text) {
  const std::wstring wide = Widen(text);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Emptying the list also drops its selection, so the caller sets the selection after this.
void FillList(HWND list, const Control& control) {
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : control.items) {
    const std::wstring wide = Widen(item);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

// Different types never match, even when their text is the same. Two Empty values match without
// being converted to text.
bool SameValue(const Variant& a, const Variant& b) {
  return a.type() == b.type() && (a.IsEmpty() || a.ToString() == b.ToString());
}

// A group box draws only its line and caption; it paints its inside itself
// here, as the form leaves the area of its controls to them.
LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (message == WM_ERASEBKGND) {
    RECT inside{};
    GetClientRect(frame, &inside);
    FillRect(reinterpret_cast<HDC>(wparam), &inside, GetSysColorBrush(COLOR_BTNFACE));
    // A nonzero answer says the background is done, so nothing erases it a second time.
    return 1;
  }
  // A subclass has to be taken off before its window is gone; WM_NCDESTROY is the last chance.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(frame, &FrameProcedure, 0);
  return DefSubclassProc(frame, message, wparam, lparam);
}

}  // namespace

// MulDiv rounds to the nearest pixel: at 96 dpi, 120 twips give 8 and 100 twips give 7 (6.67).
int TwipsToPixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

HWND CreateControlWindow(HWND parent, const Control& control, int id, const RECT& pixels, HFONT font, int dpi) {
  const WindowKind kind = KindOf(control);
  if (kind.window_class == nullptr) return nullptr;
  int height = pixels.bottom - pixels.top;
  // A combo box's window height includes its dropped list: a 20 pixel box is made 20 + 8 * 20 =
  // 180 high.
  if (control.kind == ControlKind::kComboBox) height += kDroppedListItems * height;
  const std::wstring caption = Widen(control.caption);
  HWND window = CreateWindowExW(kind.extended_style, kind.window_class, caption.c_str(), WS_CHILD | kind.style,
                                pixels.left, pixels.top, pixels.right - pixels.left, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (window == nullptr) return nullptr;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (control.kind == ControlKind::kTextBox && control.masked()) {
    const std::wstring mask = Widen(control.password_char);
    // One UTF-16 unit is all the message takes, so only the first of the mask is used; an empty
    // mask gives an asterisk.
    SendMessageW(window, EM_SETPASSWORDCHAR, mask.empty() ? L'*' : mask.front(), 0);
  }
  if (control.kind == ControlKind::kFrame) SetWindowSubclass(window, &FrameProcedure, 0, 0);
  if (control.kind == ControlKind::kTreeView) {
    // A tree view does not free its image list, so the list stays ours until ReleaseControlWindow
    // takes it back.
    SendMessageW(window, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeTreeImages(dpi)));
  }
  return window;
}

void ReleaseControlWindow(HWND window, const Control& control) {
  if (window == nullptr || control.kind != ControlKind::kTreeView) return;
  // Setting a null list returns the one in use, so the tree no longer refers to it when it is
  // destroyed.
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(window, TVM_SETIMAGELIST, TVSIL_NORMAL, 0));
  if (images) ImageList_Destroy(images);
}

// Fields that a person can change in the window, such as text, selection and check state, are
// compared with the window itself; the others are compared with `shown`. Nothing is written when
// they agree, which avoids flicker and needless notifications.
void ShowControlData(HWND window, const Control& control, Control& shown) {
  if (window == nullptr) return;
  if ((IsWindowEnabled(window) != FALSE) != control.enabled) EnableWindow(window, control.enabled);
  switch (control.kind) {
    case ControlKind::kTextBox:
      // Rewriting equal text would send the caret back to the start while a person types.
      if (control.text != WindowText(window)) SetText(window, control.text);
      break;
    case ControlKind::kComboBox:
      // The window's own count is checked as well, so a list that has not been filled yet is
      // caught even if `shown` says otherwise.
      if (control.items != shown.items || SendMessageW(window, CB_GETCOUNT, 0, 0) != LRESULT(control.items.size())) {
        FillList(window, control);
      }
      // Comes after the refill, which clears the selection. An index of -1 means no selection,
      // both here and in the window's answer.
      if (SendMessageW(window, CB_GETCURSEL, 0, 0) != control.list_index) {
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(control.list_index), 0);
      }
      break;
    case ControlKind::kCheckBox: {
      // Only a numeric 1 shows as checked; 0, 2 or a value that is not a number shows as
      // unchecked.
      const WPARAM state = control.value.IsNumeric() && control.value.ToLong() == 1 ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(window, BM_GETCHECK, 0, 0)) != state) {
        SendMessageW(window, BM_SETCHECK, state, 0);
      }
      [[fallthrough]];
    }
    case ControlKind::kLabel:
    case ControlKind::kCommandButton:
    case ControlKind::kFrame:
      // Only a real change is written: a group box asks its parent to
      // repaint behind a new caption, which would rub out the one drawn.
      if (control.caption != shown.caption && control.caption != WindowText(window)) SetText(window, control.caption);
      break;
    case ControlKind::kDatePicker:
      // A value that is not a date leaves the picker as it is.
      if (control.value.type() == VarType::kDate && !SameValue(control.value, shown.value)) {
        SYSTEMTIME date{};
        // The picker holds a day only, so the time is dropped: 45000.75 is shown as day 45000.
        if (VariantTimeToSystemTime(std::floor(control.value.ToDate()), &date)) {
          SendMessageW(window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
        }
      }
      break;
    case ControlKind::kTreeView: {
      const bool same_nodes = control.nodes.size() == shown.nodes.size() &&
                              std::equal(control.nodes.begin(), control.nodes.end(), shown.nodes.begin(),
                                         [](const TreeNode& a, const TreeNode& b) {
                                           return a.key == b.key && a.text == b.text && a.parent_key == b.parent_key;
                                         });
      if (!same_nodes) {
        // Updated before the items are made, because NodeKeyOf and FindTreeItem below read the new
        // items' indexes against shown.nodes.
        shown.nodes = control.nodes;
        FillTree(window, control);
      }
      HTREEITEM selected = TreeView_GetSelection(window);
      // A refilled tree has lost its selection, so this also restores it. A selected_key that no
      // node has ends as no selection.
      if (control.selected_key.empty() ? selected != nullptr
                                       : NodeKeyOf(window, selected, shown) != control.selected_key) {
        TreeView_SelectItem(window, control.selected_key.empty()
                                        ? nullptr
                                        : FindTreeItem(window, TreeView_GetRoot(window), shown, control.selected_key));
      }
      break;
    }
    case ControlKind::kImageList:
    case ControlKind::kCommonDialog: break;
  }
  // SW_SHOWNA shows the control without activating it.
  ShowWindow(window, control.visible ? SW_SHOWNA : SW_HIDE);
  shown = control;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The length asked for first may be larger than the real text, so the string is cut to the count
  // actually copied.
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return Narrow(text);
}

std::optional<double> PickedDate(HWND picker) {
  SYSTEMTIME date{};
  if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) != GDT_VALID) return std::nullopt;
  // Clearing the time makes the result a whole number of days.
  date.wHour = date.wMinute = date.wSecond = date.wMilliseconds = 0;
  double value = 0;
  if (!SystemTimeToVariantTime(&date, &value)) return std::nullopt;
  return value;
}

std::optional<std::string> NodeKeyOf(HWND tree, HTREEITEM item, const Control& shown) {
  if (item == nullptr) return std::nullopt;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return std::nullopt;
  const auto index = static_cast<size_t>(data.lParam);
  // An index outside the list means the item was not made from these nodes.
  if (index >= shown.nodes.size()) return std::nullopt;
  return shown.nodes[index].key;
}

HTREEITEM TreeItemAt(HWND tree, POINT point) {
  TVHITTESTINFO hit{};
  hit.pt = point;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // TVHT_ONITEM covers an item's picture and label but not its expand button or the empty space
  // beside it, so clicks there count as no item.
  return (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

}  // namespace tw::automation::com
