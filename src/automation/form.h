// Forms as plain classes: controls are data, handlers are member functions
// with the names the system gives them. A user-interface implementation
// shows the controls and applies a user's input through the User* calls,
// which change the control the way the real control would and fire the
// event the form handles.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace tw::automation {

enum class ControlKind {
  kLabel,
  kTextBox,
  kComboBox,  // a drop-down list
  kCheckBox,
  kCommandButton,
  kFrame,
  kDatePicker,
  kTreeView,
  kImageList,
  kCommonDialog,
};

// "text box", "drop-down list", ...: how messages to a person name a kind.
std::string_view ControlKindName(ControlKind kind);

enum class FormEvent { kClick, kChange, kDblClick, kMouseDown, kMouseUp, kNodeClick };

struct TreeNode {
  std::string key;
  std::string text;
  std::string parent_key;  // empty for a root
};

// One control. Positions and sizes are in twips, as the forms are laid out.
struct Control {
  std::string name;
  int index = -1;  // position in a control array; -1 when not in one
  ControlKind kind = ControlKind::kLabel;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  int tab_index = 0;
  // The frame that holds the control; its left and top are then measured
  // from the frame's, as in a Visual Basic container. Empty: the form.
  std::string container;
  bool visible = true;
  bool enabled = true;
  bool is_cancel = false;   // the Escape key presses it
  bool is_default = false;  // the Enter key presses it
  std::string text;            // text boxes and combo boxes
  std::string password_char;   // a text box that masks what is typed
  bool sorted = false;         // combo boxes keep their items sorted
  std::vector<std::string> items;
  int list_index = -1;         // selected item, -1 when none
  Variant value;               // check box: 0 or 1; date picker: a date
  std::vector<TreeNode> nodes;
  std::string selected_key;    // tree view

  bool masked() const { return !password_char.empty(); }
  // Adds an item as a list box does, at its sorted place when sorted.
  void AddItem(std::string item);
  // Selects an item by position and shows its text (as setting ListIndex
  // does); -1 clears the selection and the text. Fires no event: the control
  // has no form to tell. Raises 380 (invalid property value) out of range.
  void SelectIndex(int index);
  // The name as code writes it: "txtUID", or "lblStep3(2)" in a control array.
  std::string DisplayName() const;
  // Text boxes, lists, check boxes, buttons, pickers and trees take the focus.
  bool CanTakeFocus() const;
};

// A control laid out at a position and size in twips; the rest of its state
// takes the defaults above. `index` places it in a control array.
Control MakeControl(ControlKind kind, std::string name, std::string caption, int left, int top, int width, int height,
                    int tab_index, int index = -1);

class Form {
 public:
  Form(std::string name, std::string caption, int width, int height);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool loaded() const { return loaded_; }

  Control& Add(Control control);
  // The named control; raises error 9 (subscript out of range) when absent.
  Control& control(std::string_view name, int index = -1);
  const Control& control(std::string_view name, int index = -1) const;
  Control* FindControl(std::string_view name, int index = -1);
  std::vector<Control>& controls() { return controls_; }
  const std::vector<Control>& controls() const { return controls_; }
  // The control that has the focus, or nullptr.
  const Control* focus() const;
  void SetFocus(std::string_view name, int index = -1);

  // Runs the form's load handler unless the form is already loaded. A form
  // loaded again after Unload starts from the controls it had before its
  // first load, as a Visual Basic form is created afresh from its design.
  void Load();
  // Unloads the form ("Unload Me"); the user-interface loop ends on it.
  void Unload();

  // A user's input, applied as the control would apply it. Each raises
  // InputRefused (form_input.h) before anything changes when the control
  // cannot take that input: error 5 when the form is not loaded or the
  // control is hidden, disabled, of another kind or lacks the item or node;
  // 9 when there is no such control. A scripted run so fails loudly instead
  // of doing nothing. Typing always fires Change; a check box already in
  // the wanted state and a picker given its own date fire nothing.
  void UserTypes(std::string_view control, std::string text, int index = -1);   // text box: Change
  void UserPicks(std::string_view control, std::string_view item, int index = -1);  // combo: Click
  void UserToggles(std::string_view control, bool checked, int index = -1);  // check box: Click
  void UserSetsDate(std::string_view control, double date, int index = -1);  // date picker: Change
  void UserClicks(std::string_view control, int index = -1);  // button, picker, combo, check box: Click
  void UserSelectsNode(std::string_view control, std::string_view key, FormEvent event);
  void UserPressesEscape();  // presses the cancel button, if the form has one

 protected:
  // Form_Load.
  virtual void OnLoad() {}
  // Called for every event of every control; forms route to their handlers.
  // `control` refers into controls(): a handler must not Add controls.
  virtual void OnEvent(const Control& control, FormEvent event) = 0;
  // Called by Unload before the form goes away.
  virtual void OnUnload() {}

 private:
  Control& Usable(std::string_view name, int index, ControlKind kind);

  std::string name_;
  std::string caption_;
  int width_;
  int height_;
  bool loaded_ = false;
  std::vector<Control> controls_;
  // The controls as they stood before the first load; every later load
  // starts from them.
  std::optional<std::vector<Control>> design_controls_;
  int focus_index_ = -1;  // into controls_, which may grow
};

}  // namespace tw::automation
