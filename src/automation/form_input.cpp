/*
 * Turns one FormStep into calls on a Form and maps actions to and from their command words.
 * ApplyFormStep picks the User* call for the step's action, and the form does the checking and
 * fires the handlers. The only state kept here is a constant name table.
 */
#include "automation/form_input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "automation/ascii_text.h"
#include "automation/form.h"
#include "automation/vb_dates.h"

namespace tw::automation {
namespace {

// Both look-ups scan this table. The count must match the rows: a spare element would pair an
// empty name with kType, the first enumerator.
constexpr std::array<std::pair<FormAction, std::string_view>, 9> kActionNames = {{
    {FormAction::kType, "type"},
    {FormAction::kPick, "pick"},
    {FormAction::kCheck, "check"},
    {FormAction::kUncheck, "uncheck"},
    {FormAction::kDate, "date"},
    {FormAction::kClick, "click"},
    {FormAction::kNode, "node"},
    {FormAction::kEscape, "escape"},
    {FormAction::kClose, "close"},
}};

// A mouse click on a node: the tree selects it as the button goes down, so
// every handler of the gesture sees the new selection.
void ClickNode(Form& form, const FormStep& step) {
  for (FormEvent event : {FormEvent::kMouseDown, FormEvent::kNodeClick, FormEvent::kMouseUp, FormEvent::kClick}) {
    // A handler of the previous event may have unloaded the form, and UserSelectsNode would then
    // raise error 5. The rest of the gesture is dropped instead.
    if (!form.loaded()) return;
    form.UserSelectsNode(step.control, step.value, event);
  }
}

}  // namespace

std::string_view FormActionName(FormAction action) {
  for (const auto& [known, name] : kActionNames) {
    if (known == action) return name;
  }
  return "click";
}

std::optional<FormAction> FormActionFromName(std::string_view name) {
  for (const auto& [action, known] : kActionNames) {
    if (EqualsIgnoringAsciiCase(known, name)) return action;
  }
  return std::nullopt;
}

void ApplyFormStep(Form& form, const FormStep& step) {
  switch (step.action) {
    case FormAction::kType: form.UserTypes(step.control, step.value, step.index); return;
    case FormAction::kPick: form.UserPicks(step.control, step.value, step.index); return;
    case FormAction::kCheck: form.UserToggles(step.control, true, step.index); return;
    case FormAction::kUncheck: form.UserToggles(step.control, false, step.index); return;
    case FormAction::kDate: {
      // The date is parsed before the form is touched, so unreadable text raises 13 even when the
      // control does not exist.
      std::optional<double> date = ParseVbDate(step.value);
      if (!date) {
        throw InputRefused(vberr::kTypeMismatch, "Tagwright",
                           form.name() + "." + step.control + " cannot take \"" + step.value + "\": it is not a date");
      }
      form.UserSetsDate(step.control, *date, step.index);
      return;
    }
    case FormAction::kClick: form.UserClicks(step.control, step.index); return;
    case FormAction::kNode: ClickNode(form, step); return;
    case FormAction::kEscape: form.UserPressesEscape(); return;
    // Unloads directly, so no cancel button's Click handler runs, unlike Escape.
    case FormAction::kClose: form.Unload(); return;
  }
}

}  // namespace tw::automation
