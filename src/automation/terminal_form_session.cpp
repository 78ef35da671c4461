/*
 * Lets a person work a form by typing lines at a terminal. Run shows the form, reads a line and
 * passes it to Handle, which recognizes a command or finds a control through Resolve; the result
 * becomes a FormStep that Apply carries out on the form. SetValue serves "control = value" and Ask
 * prompts for a value when only the control was named. The loop goes on until the form unloads,
 * the input ends or the person leaves a window that does not wait.
 */
#include "automation/terminal_form_session.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "automation/ascii_text.h"
#include "automation/error.h"
#include "automation/form_input.h"
#include "automation/terminal_form_view.h"

namespace tw::automation {
namespace {

// Handle and VerbOf hold the matching tests, so a command changed there must be changed here too.
// They also accept "help" and "esc", which are not listed.
constexpr std::string_view kHelp =
    "Commands:\n"
    "  <control> = <value>   type into a text box; pick from a list by its text or number;\n"
    "                        set a date (M/d/yyyy); check (1) or uncheck (0) a box;\n"
    "                        select a tree node by its number or key\n"
    "  <control>             press a button or toggle a box; for other controls, asks\n"
    "                        for the value (a password is read without showing it)\n"
    "  click <control>       press a button (by its name or its caption)\n"
    "  check <box>, uncheck <box>\n"
    "  escape                press Escape (the Cancel button)\n"
    "  close                 close the window without a button\n"
    "  done                  go on and leave the window open (windows that do not wait)\n"
    "  <empty line>          show the window again\n"
    "  ?                     this help\n"
    "Put a value in double quotes to keep blanks at its ends.\n";

std::string Lower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLower);
  return lowered;
}

// A typed value: blanks around it go, unless it is in double quotes.
std::string TypedValue(std::string_view raw) {
  // Blanks go first, so quotes are recognized even with blanks around them, and those inside
  // survive. The length test keeps a single quote character from counting as both opening and
  // closing quote.
  std::string_view value = TrimSpacesAndTabs(raw);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// A number the person typed to choose the n-th of `count` things, from 1.
std::optional<size_t> ChoiceNumber(std::string_view text, size_t count) {
  // The whole text must be a number in range. With 5 things, "3" gives index 2, while "0", "6",
  // "3a", "-1" and empty text give nothing; a number too large for size_t is refused through the
  // error code.
  size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > count) return std::nullopt;
  return number - 1;
}

class FormConversation {
 public:
  FormConversation(Form& form, TerminalIo& io, bool modal) : form_(form), io_(io), modal_(modal) {}

  // Expects a loaded form: for one that is not, it prints the form once and returns. After each
  // line the form is rendered again but printed only if the text differs from what was last shown,
  // so a line that changes nothing does not repeat the window.
  void Run() {
    shown_ = RenderForm(form_);
    io_.out() << shown_ << "Type ? for help.\n";
    std::string line;
    while (form_.loaded()) {
      io_.out() << form_.name() << "> ";
      if (!io_.ReadLine(line)) {
        EndOfInput();
        return;
      }
      if (!Handle(line)) return;
      if (!form_.loaded()) break;
      std::string now = RenderForm(form_);
      if (now != shown_) io_.out() << now;
      shown_ = std::move(now);
    }
  }

 private:
  // A modal form cannot be left open with nobody to answer, so Escape is tried once and an error
  // raised if the form is still loaded. A modeless form is simply left as it is.
  void EndOfInput() {
    io_.out() << '\n';
    if (!modal_) return;
    Apply({FormAction::kEscape, {}, -1, {}});
    if (form_.loaded()) {
      Raise(vberr::kInvalidProcedureCall, "Tagwright",
            "The input ended while the form " + form_.name() + " (\"" + form_.caption() +
                "\") was open, and Escape does not close it");
    }
  }

  // False when the person leaves a form that does not wait.
  bool Handle(std::string_view typed) {
    // The lowered copy serves only to match commands; names and values are cut from the line as
    // typed. Fixed commands are tested first, so a control named "close" cannot be reached by its
    // bare name, but "close = x" still reaches it.
    const std::string_view line = TrimSpacesAndTabs(typed);
    const std::string command = Lower(line);
    if (line.empty()) {
      io_.out() << shown_;
    } else if (command == "?" || command == "help") {
      io_.out() << kHelp;
    } else if (command == "escape" || command == "esc") {
      Apply({FormAction::kEscape, {}, -1, {}});
    } else if (command == "close") {
      Apply({FormAction::kClose, {}, -1, {}});
    } else if (command == "done") {
      if (!modal_) return false;
      // A line with an equals sign is always taken as an assignment, even if it starts with a
      // verb. A verb without a blank after it, such as "click" alone, is looked up as a control.
      Say("This window waits for an answer: use one of its buttons, escape or close.");
    } else if (auto action = VerbOf(command); action && line.find('=') == std::string_view::npos) {
      if (Control* control = Resolve(line.substr(line.find(' ') + 1))) {
        Apply({*action, control->name, control->index, {}});
      }
    } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
      // Only the first equals sign splits the line, so "txtA = b=c" sets the value "b=c". When
      // Resolve returns null it has already told the person why.
      if (Control* control = Resolve(line.substr(0, equals))) SetValue(*control, TypedValue(line.substr(equals + 1)));
    } else if (Control* control = Resolve(line)) {
      Ask(*control);
    }
    return true;
  }

  // "click X", "check X", "uncheck X".
  static std::optional<FormAction> VerbOf(std::string_view command) {
    const size_t blank = command.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view verb = command.substr(0, blank);
    if (verb == "click") return FormAction::kClick;
    if (verb == "check") return FormAction::kCheck;
    if (verb == "uncheck") return FormAction::kUncheck;
    return std::nullopt;
  }

  // A control by its name ("txtUID", "lblStep3(2)"), or a button or check
  // box by its caption ("OK", "All Dates").
  Control* Resolve(std::string_view typed) {
    const std::string_view reference = TrimSpacesAndTabs(typed);
    std::string_view name = reference;
    int index = -1;
    // For "lblStep3(2)" the digits are "2", giving name "lblStep3" and index 2. Finding the
    // parenthesis also guarantees that back() is not called on empty text.
    if (const size_t open = reference.find('('); open != std::string_view::npos && reference.back() == ')') {
      const std::string_view digits = reference.substr(open + 1, reference.size() - open - 2);
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (error == std::errc() && end == digits.data() + digits.size()) {
        name = TrimSpacesAndTabs(reference.substr(0, open));
      } else {
        // Needed for text like "(2x)", where from_chars has already stored 2 before stopping at
        // the x. The name then stays the whole reference, parentheses included.
        index = -1;
      }
    }
    // Names come before captions, so a caption equal to some control's name does not get in its
    // way. Among equal captions the first visible button or check box wins.
    if (Control* control = form_.FindControl(name, index)) return control;
    const std::string wanted = Lower(reference);
    for (Control& control : form_.controls()) {
      if ((control.kind == ControlKind::kCommandButton || control.kind == ControlKind::kCheckBox) && control.visible &&
          Lower(WithoutAccessKeys(control.caption)) == wanted) {
        return &control;
      }
    }
    Say("There is no control \"" + std::string(reference) + "\" here. Type ? for help.");
    return nullptr;
  }

  // Text and dates are passed on as typed, while list items, tree nodes and check marks are
  // translated first. A value that cannot be translated leaves the form unchanged, with a message
  // already printed. Assigning to a button never presses it.
  void SetValue(Control& control, std::string value) {
    switch (control.kind) {
      case ControlKind::kTextBox: Apply({FormAction::kType, control.name, control.index, std::move(value)}); return;
      case ControlKind::kDatePicker: Apply({FormAction::kDate, control.name, control.index, std::move(value)}); return;
      case ControlKind::kComboBox:
        if (std::optional<std::string> item = ItemOf(control, value)) {
          Apply({FormAction::kPick, control.name, control.index, std::move(*item)});
        }
        return;
      case ControlKind::kCheckBox:
        if (std::optional<bool> checked = CheckedOf(value)) {
          Apply({*checked ? FormAction::kCheck : FormAction::kUncheck, control.name, control.index, {}});
        } else {
          Say("Answer 1 to check " + control.DisplayName() + " or 0 to clear it.");
        }
        return;
      case ControlKind::kTreeView:
        if (std::optional<std::string> key = NodeKeyOf(control, value)) {
          Apply({FormAction::kNode, control.name, control.index, std::move(*key)});
        }
        return;
      case ControlKind::kCommandButton: Say("Type \"click " + control.DisplayName() + "\" to press a button."); return;
      default: Say(control.DisplayName() + " is a " + std::string(ControlKindName(control.kind)) + " and takes no input.");
    }
  }

  void Ask(Control& control) {
    std::string value;
    switch (control.kind) {
      case ControlKind::kCommandButton:
      case ControlKind::kCheckBox: Apply({FormAction::kClick, control.name, control.index, {}}); return;
      case ControlKind::kTextBox:
        io_.out() << control.DisplayName() << (control.masked() ? " (what you type is not shown): " : ": ");
        // The text is applied exactly as read: unlike in "control = value", blanks at the ends and
        // double quotes become part of it. If the read fails, the box keeps its text.
        if (control.masked() ? io_.ReadSecretLine(value) : io_.ReadLine(value)) {
          Apply({FormAction::kType, control.name, control.index, std::move(value)});
        }
        return;
      case ControlKind::kComboBox: io_.out() << control.DisplayName() << " (number or text): "; break;
      case ControlKind::kDatePicker: io_.out() << control.DisplayName() << " (M/d/yyyy): "; break;
      case ControlKind::kTreeView: io_.out() << control.DisplayName() << " (node number or key): "; break;
      // The kinds that accept input are handled above, so the empty value only leads to SetValue's
      // message that this control takes none.
      default: SetValue(control, {}); return;
    }
    if (io_.ReadLine(value)) SetValue(control, TypedValue(value));
  }

  // Exact text comes before the number, and the number before a match that ignores case and outer
  // blanks. With items "10", "20" and "2", typing 2 picks the third item by its text, while typing
  // 1 picks "10" by position. The result is the list's own spelling.
  std::optional<std::string> ItemOf(const Control& list, const std::string& typed) {
    const auto& items = list.items;
    if (std::find(items.begin(), items.end(), typed) != items.end()) return typed;
    if (std::optional<size_t> chosen = ChoiceNumber(typed, items.size())) return items[*chosen];
    const std::string wanted = Lower(TrimSpacesAndTabs(typed));
    for (const std::string& item : items) {
      if (Lower(TrimSpacesAndTabs(item)) == wanted) return item;
    }
    Say(list.DisplayName() + " has no item \"" + typed + "\"; choose one of its items by number or text.");
    return std::nullopt;
  }

  // A key wins over a number, so a node whose key is "3" is chosen by 3 wherever it stands.
  // Numbers count from 1 in the order given by NodesInShownOrder.
  std::optional<std::string> NodeKeyOf(const Control& tree, const std::string& typed) {
    const std::vector<ShownNode> nodes = NodesInShownOrder(tree);
    for (const ShownNode& shown : nodes) {
      if (shown.node->key == typed) return typed;
    }
    if (std::optional<size_t> chosen = ChoiceNumber(typed, nodes.size())) return nodes[*chosen].node->key;
    Say(tree.DisplayName() + " has no node \"" + typed + "\"; choose one by its number or key.");
    return std::nullopt;
  }

  static std::optional<bool> CheckedOf(std::string_view typed) {
    static constexpr std::array<std::string_view, 6> kYes = {"1", "x", "yes", "y", "true", "on"};
    // Empty text counts as no, so "chkAll =" with nothing after it unchecks the box.
    static constexpr std::array<std::string_view, 6> kNo = {"0", "", "no", "n", "false", "off"};
    const std::string answer = Lower(TrimSpacesAndTabs(typed));
    if (std::find(kYes.begin(), kYes.end(), answer) != kYes.end()) return true;
    if (std::find(kNo.begin(), kNo.end(), answer) != kNo.end()) return false;
    return std::nullopt;
  }

  // Only a refused input is turned into a message, after which the conversation goes on. Other
  // errors pass through Run and end it.
  void Apply(const FormStep& step) {
    try {
      ApplyFormStep(form_, step);
    } catch (const InputRefused& refused) {
      Say("Not done: " + refused.description());
    }
  }

  void Say(const std::string& text) { io_.out() << text << '\n'; }

  Form& form_;
  TerminalIo& io_;
  bool modal_;
  // The last rendering of the form: Run compares the new one with it, and an empty line prints it
  // again.
  std::string shown_;
};

}  // namespace

void ConverseWithForm(Form& form, TerminalIo& io, bool modal) { FormConversation(form, io, modal).Run(); }

}  // namespace tw::automation
