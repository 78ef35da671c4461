// The standard Win32 control for each kind of form control, and the two
// directions between a control's data and its window: putting the data a
// form holds into the window, and reading back what a person did to it.
// Call on the thread that owns the windows.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "automation/form.h"

namespace tw::automation::com {

// Twips (1/1440 inch) to pixels at `dpi` dots per inch.
int TwipsToPixels(int twips, int dpi);

// The window of one control: a STATIC label, an EDIT (ES_PASSWORD when the
// control masks its text), a drop-down-list COMBOBOX, a check box, a push
// button (BS_DEFPUSHBUTTON for the default one), a BS_GROUPBOX frame, a
// SysDateTimePick32 or a SysTreeView32, with `id` as its identifier. Image
// lists and the common dialog have no window of their own: nullptr. The
// caller puts the data in with ShowControlData.
HWND CreateControlWindow(HWND parent, const Control& control, int id, const RECT& pixels, HFONT font, int dpi);

// Frees what CreateControlWindow made besides the window itself (a tree's
// image list); call before the window goes.
void ReleaseControlWindow(HWND window, const Control& control);

// Puts what `control` holds into its window (visible, enabled, caption or
// text, items and selection, check state, date, tree nodes and selection)
// wherever it differs from `shown`, the data put last time, which it then
// updates. Sends no notification to the form: call it while the form
// window ignores them.
void ShowControlData(HWND window, const Control& control, Control& shown);

// A window's text as UTF-8.
std::string WindowText(HWND window);

// The date a SysDateTimePick32 holds, as a Visual Basic date (date part
// only); nullopt when it holds none.
std::optional<double> PickedDate(HWND picker);

// The key of a tree item made by ShowControlData, from the nodes `shown`.
std::optional<std::string> NodeKeyOf(HWND tree, HTREEITEM item, const Control& shown);

// The tree item under a point in the tree's client area, or nullptr.
HTREEITEM TreeItemAt(HWND tree, POINT point);

}  // namespace tw::automation::com
