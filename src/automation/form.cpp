/*
 * Models a form and its controls without drawing anything, and plays a user's input on it. Load
 * puts the controls in their design state and runs OnLoad; Unload runs OnUnload and closes the
 * form. The User... methods look the control up, refuse input that a person could not give, change
 * the control's state and only then call OnEvent, so a handler sees the new state. Refused input
 * throws InputRefused, while faulty program calls such as SetFocus on a label go through Raise.
 * The focus is kept as a position in the control list.
 */
#include "automation/form.h"

#include <algorithm>
#include <utility>

#include "automation/ascii_text.h"
#include "automation/error.h"
#include "automation/form_input.h"

namespace tw::automation {
namespace {

constexpr int32_t kInvalidPropertyValue = 380;

// A sorted list orders its items as a person reads them: capitals and small
// letters alike. Ties keep the order of adding.
bool ListOrderLess(std::string_view a, std::string_view b) {
  // Comparing as unsigned char puts non-ASCII bytes after the ASCII ones whether or not plain char
  // is signed.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

// "txtUID", or "lblStep3(2)" for a member of a control array.
std::string NameWithIndex(std::string_view name, int index) {
  return index < 0 ? std::string(name) : std::string(name) + "(" + std::to_string(index) + ")";
}

// A value that is not numeric counts as unchecked.
int CheckBoxValue(const Control& control) {
  return control.value.IsNumeric() ? control.value.ToLong() : 0;
}

}  // namespace

// The names go into refusal messages. Without a default case, a compiler can warn when a new kind
// is left out.
std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel: return "label";
    case ControlKind::kTextBox: return "text box";
    case ControlKind::kComboBox: return "drop-down list";
    case ControlKind::kCheckBox: return "check box";
    case ControlKind::kCommandButton: return "command button";
    case ControlKind::kFrame: return "frame";
    case ControlKind::kDatePicker: return "date picker";
    case ControlKind::kTreeView: return "tree view";
    case ControlKind::kImageList: return "image list";
    case ControlKind::kCommonDialog: return "common dialog";
  }
  return "control";
}

void Control::AddItem(std::string item) {
  auto position = items.end();
  if (sorted) {
    // upper_bound lands behind equal items, which keeps ties in order of adding. It needs the
    // items to be in this order already: items added while sorted was false are not rearranged.
    position = std::upper_bound(items.begin(), items.end(), item,
                                [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
  }
  // Taken before the insert, which invalidates the iterator. With item 2 selected, an insert at 1
  // moves the selection to 3; an item added at the end, or no selection (-1), leaves it as it is.
  const int inserted_at = static_cast<int>(position - items.begin());
  items.insert(position, std::move(item));
  // The selection stays on the item it was on.
  if (list_index >= inserted_at) ++list_index;
}

// Index -1 clears the selection. The check comes before both writes, so a refused index leaves
// list_index and text as they were. No event is raised here; UserPicks does that.
void Control::SelectIndex(int new_index) {
  if (new_index < -1 || new_index >= static_cast<int>(items.size())) {
    Raise(kInvalidPropertyValue, kComponentErrorSource,
          "Invalid property value: " + DisplayName() + " has no item " + std::to_string(new_index));
  }
  list_index = new_index;
  text = new_index == -1 ? std::string() : items[static_cast<size_t>(new_index)];
}

std::string Control::DisplayName() const { return NameWithIndex(name, index); }

// Looks only at the control's own flags, not at whether the form is loaded; focus() and Usable()
// check that.
bool Control::CanTakeFocus() const {
  switch (kind) {
    case ControlKind::kTextBox:
    case ControlKind::kComboBox:
    case ControlKind::kCheckBox:
    case ControlKind::kCommandButton:
    case ControlKind::kDatePicker:
    case ControlKind::kTreeView:
      return visible && enabled;
    default:
      return false;
  }
}

Form::Form(std::string name, std::string caption, int width, int height)
    : name_(std::move(name)), caption_(std::move(caption)), width_(width), height_(height) {}

Form::~Form() = default;

Control& Form::Add(Control control) {
  // A name is either one control or one control array.
  const bool clashes = std::any_of(controls_.begin(), controls_.end(), [&](const Control& other) {
    // The second test keeps a plain control (index below 0) and array members of the same name
    // apart: lblStep3(1) and lblStep3(2) may stand together, but neither beside a plain lblStep3.
    return EqualsIgnoringAsciiCase(other.name, control.name) &&
           (other.index == control.index || (other.index < 0) != (control.index < 0));
  });
  if (clashes) {
    Raise(vberr::kInvalidProcedureCall, kComponentErrorSource,
          name_ + " already has a control named " + control.DisplayName());
  }
  // The controls lie in one contiguous block, so adding another may move them; do not keep the
  // returned reference across a later Add.
  controls_.push_back(std::move(control));
  return controls_.back();
}

// The index must match exactly, so asking for a control array by name with a negative index finds
// nothing.
Control* Form::FindControl(std::string_view control_name, int index) {
  for (Control& control : controls_) {
    if (control.index == index && EqualsIgnoringAsciiCase(control.name, control_name)) return &control;
  }
  return nullptr;
}

Control& Form::control(std::string_view control_name, int index) {
  if (Control* found = FindControl(control_name, index)) return *found;
  Raise(vberr::kSubscriptOutOfRange, kComponentErrorSource,
        name_ + " has no control " + NameWithIndex(control_name, index));
}

// The cast is sound because the other overload only searches and changes nothing.
const Control& Form::control(std::string_view control_name, int index) const {
  return const_cast<Form*>(this)->control(control_name, index);
}

const Control* Form::focus() const {
  if (!loaded_) return nullptr;
  // A chosen control that is hidden or disabled loses the focus only for the time being:
  // focus_index_ is kept, so it has the focus again once it can take it.
  if (focus_index_ >= 0 && controls_[static_cast<size_t>(focus_index_)].CanTakeFocus()) {
    return &controls_[static_cast<size_t>(focus_index_)];
  }
  // Without an explicit choice the focus rests on the first control in tab
  // order that can take it, as a dialog opens.
  const Control* first = nullptr;
  for (const Control& control : controls_) {
    // The strict comparison gives equal tab indexes to the control added first.
    if (control.CanTakeFocus() && (first == nullptr || control.tab_index < first->tab_index)) first = &control;
  }
  return first;
}

// A choice made before Load does not last, because Load resets focus_index_.
void Form::SetFocus(std::string_view control_name, int index) {
  Control& target = control(control_name, index);
  if (!target.CanTakeFocus()) {
    Raise(vberr::kInvalidProcedureCall, kComponentErrorSource,
          name_ + "." + target.DisplayName() + " cannot take the focus: it is hidden, disabled or a " +
              std::string(ControlKindName(target.kind)));
  }
  focus_index_ = static_cast<int>(&target - controls_.data());
}

void Form::Load() {
  if (loaded_) return;
  // The first Load saves the controls as designed, and later ones restore them, so typed text and
  // selections do not carry over. A control added after the first Load is missing from the saved
  // set and disappears at the next one.
  if (!design_controls_) {
    design_controls_ = controls_;
  } else {
    controls_ = *design_controls_;
  }
  focus_index_ = -1;
  // Loaded before the handler runs, so that the handler may unload the form.
  loaded_ = true;
  // With loaded_ already set, the handler can also use the focus and the User... methods, and a
  // nested Load returns at once.
  OnLoad();
}

// OnUnload runs while the form still counts as loaded, so its handler can read the focus; if it
// throws, the form stays loaded. The controls keep their values until the next Load.
void Form::Unload() {
  if (!loaded_) return;
  OnUnload();
  loaded_ = false;
}

// The common gate for input aimed at a named control. Besides checking, it moves the focus there,
// as a click would; that move stands even if the caller then refuses the input, as UserPicks does
// for an unknown item.
Control& Form::Usable(std::string_view control_name, int index, ControlKind kind) {
  Control* target = FindControl(control_name, index);
  if (target == nullptr) {
    throw InputRefused(vberr::kSubscriptOutOfRange, kComponentErrorSource,
                       name_ + " has no control " + NameWithIndex(control_name, index));
  }
  // Always throws, so the code after each call may rely on the condition having held.
  auto refuse = [&](const std::string& why) {
    throw InputRefused(vberr::kInvalidProcedureCall, kComponentErrorSource,
                       name_ + "." + target->DisplayName() + " cannot take this input: " + why);
  };
  if (!loaded_) refuse("the form is not loaded");
  if (target->kind != kind) {
    refuse("it is a " + std::string(ControlKindName(target->kind)) + ", not a " + std::string(ControlKindName(kind)));
  }
  if (!target->visible) refuse("it is hidden");
  if (!target->enabled) refuse("it is disabled");
  if (target->CanTakeFocus()) focus_index_ = static_cast<int>(target - controls_.data());
  return *target;
}

// The text replaces what the box held rather than adding to it, and the change event is raised
// even when both are equal.
void Form::UserTypes(std::string_view control_name, std::string text, int index) {
  Control& box = Usable(control_name, index, ControlKind::kTextBox);
  box.text = std::move(text);
  OnEvent(box, FormEvent::kChange);
}

void Form::UserPicks(std::string_view control_name, std::string_view item, int index) {
  Control& list = Usable(control_name, index, ControlKind::kComboBox);
  // An exact match wins over one that differs in case: with "ABC" and "abc" listed, "abc" picks
  // the second. Only without an exact match does the first item equal but for case count.
  auto found = std::find(list.items.begin(), list.items.end(), item);
  if (found == list.items.end()) {
    found = std::find_if(list.items.begin(), list.items.end(),
                         [&](const std::string& candidate) { return EqualsIgnoringAsciiCase(candidate, item); });
  }
  if (found == list.items.end()) {
    throw InputRefused(vberr::kInvalidProcedureCall, kComponentErrorSource,
                       name_ + "." + list.DisplayName() + " has no item \"" + std::string(item) + "\"");
  }
  list.SelectIndex(static_cast<int>(found - list.items.begin()));
  OnEvent(list, FormEvent::kClick);
}

void Form::UserToggles(std::string_view control_name, bool checked, int index) {
  // Runs before the comparison, so a hidden or disabled box refuses even a request that would
  // change nothing. A value of 2 equals neither wanted state and is replaced by 0 or 1.
  Control& box = Usable(control_name, index, ControlKind::kCheckBox);
  const int wanted = checked ? 1 : 0;
  // A box already in the wanted state is left alone: no click, no event.
  if (CheckBoxValue(box) == wanted) return;
  box.value = Variant(static_cast<int16_t>(wanted));
  OnEvent(box, FormEvent::kClick);
}

void Form::UserSetsDate(std::string_view control_name, double date, int index) {
  Control& picker = Usable(control_name, index, ControlKind::kDatePicker);
  // The type is tested first, so a plain number equal to the date is still replaced by a real date
  // and raises the event.
  if (picker.value.type() == VarType::kDate && picker.value.ToDate() == date) return;
  picker.value = Variant::Date(date);
  OnEvent(picker, FormEvent::kChange);
}

void Form::UserClicks(std::string_view control_name, int index) {
  Control* target = FindControl(control_name, index);
  // Usable insists on one kind, so the clickable kinds are passed as found. Anything else is
  // measured against a command button, and a label is refused as "a label, not a command button";
  // a missing control is refused there too.
  ControlKind kind = ControlKind::kCommandButton;
  if (target != nullptr &&
      (target->kind == ControlKind::kCheckBox || target->kind == ControlKind::kDatePicker ||
       target->kind == ControlKind::kComboBox)) {
    kind = target->kind;
  }
  Control& clicked = Usable(control_name, index, kind);
  if (clicked.kind == ControlKind::kCheckBox) {
    // Only 1 turns into 0; any other value, 2 or an unset one included, becomes 1.
    clicked.value = Variant(static_cast<int16_t>(CheckBoxValue(clicked) == 1 ? 0 : 1));
  }
  OnEvent(clicked, FormEvent::kClick);
}

void Form::UserSelectsNode(std::string_view control_name, std::string_view key, FormEvent event) {
  // The fixed index -1 means that only a plain tree view can be reached, not a member of a control
  // array. Node keys are compared exactly, case included.
  Control& tree = Usable(control_name, -1, ControlKind::kTreeView);
  const bool known =
      std::any_of(tree.nodes.begin(), tree.nodes.end(), [&](const TreeNode& node) { return node.key == key; });
  if (!known) {
    throw InputRefused(vberr::kInvalidProcedureCall, kComponentErrorSource,
                       name_ + "." + tree.DisplayName() + " has no node with the key \"" + std::string(key) + "\"");
  }
  tree.selected_key = std::string(key);
  OnEvent(tree, event);
}

// Checks the loaded state itself, since no control is named and Usable is not involved. Without a
// usable cancel button the key does nothing.
void Form::UserPressesEscape() {
  if (!loaded_) {
    throw InputRefused(vberr::kInvalidProcedureCall, kComponentErrorSource,
                       name_ + " cannot take this input: the form is not loaded");
  }
  for (Control& control : controls_) {
    if (control.is_cancel && control.kind == ControlKind::kCommandButton && control.visible && control.enabled) {
      focus_index_ = static_cast<int>(&control - controls_.data());
      OnEvent(control, FormEvent::kClick);
      // Leaves at once: only the first matching button is clicked, and the handler may have
      // changed the list being walked.
      return;
    }
  }
}

// Fields without a parameter here, such as visible, enabled and items, keep the defaults of
// Control.
Control MakeControl(ControlKind kind, std::string name, std::string caption, int left, int top, int width, int height,
                    int tab_index, int index) {
  Control control;
  control.kind = kind;
  control.name = std::move(name);
  control.index = index;
  control.caption = std::move(caption);
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  control.tab_index = tab_index;
  return control;
}

}  // namespace tw::automation
