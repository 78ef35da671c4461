// A person's input into a form, as one step: what the scripted interface
// replays from its queue and what the terminal interface builds from a typed
// command. Both apply steps through ApplyFormStep, so a step means the same
// gesture whoever supplies it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/error.h"

namespace tw::automation {

class Form;

// Raised when a form refuses a person's input before any handler ran: the
// control is missing, hidden, disabled or of another kind, the item or node
// does not exist, or the date cannot be read. Nothing has changed, so an
// interactive interface may report it and ask again; errors raised by the
// form's handlers are never of this type.
class InputRefused : public AutomationError {
 public:
  using AutomationError::AutomationError;
};

enum class FormAction {
  kType,     // text box: value is the text typed
  kPick,     // drop-down list: value is the item's text
  kCheck,    // check box
  kUncheck,  // check box
  kDate,     // date picker: value is a date as Visual Basic reads one
  kClick,    // button, check box, picker, list
  kNode,     // tree view: value is the node's key; a mouse click on it
  kEscape,   // the Escape key
  kClose,    // the window's close box: unloads without any button
};

struct FormStep {
  FormAction action = FormAction::kClick;
  std::string control;
  int index = -1;  // position in a control array; -1 when not in one
  std::string value;
};

// "type", "pick", "check", "uncheck", "date", "click", "node", "escape", "close".
std::string_view FormActionName(FormAction action);
std::optional<FormAction> FormActionFromName(std::string_view name);  // case-insensitive

// Applies one step to a loaded form. A node step is a mouse click: the node
// is selected, then MouseDown, NodeClick, MouseUp and Click fire in turn
// (stopping if a handler unloads the form). Raises InputRefused (5, or 13
// for an unreadable date) naming the form and control.
void ApplyFormStep(Form& form, const FormStep& step);

}  // namespace tw::automation
