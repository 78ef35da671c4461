/*
 * Turns the JSON text of an answer file into answers queued on a ScriptedUserInterface.
 * LoadAnswerFile reads the text, sends it once through JsonFaultLocator only to find a syntax
 * fault, and parses it a second time into a document when there is none. AnswerFileReader then
 * walks that document in a fixed order, message boxes, files, forms, whatever their order in the
 * file. An entry is queued as soon as its own checks pass, so an error leaves the answers before
 * it queued. Every refusal in the reader goes through Fail, which words the message.
 */
#include "answer_file.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "automation/regular_file.h"

namespace tw::app {

namespace {

using nlohmann::json;

// Serves both the check and the text of its error. A new member needs its own branch in Read too,
// or it is accepted and ignored.
constexpr std::array<std::string_view, 3> kTopLevelKeys = {"message_boxes", "files", "forms"};
constexpr std::array<std::string_view, 2> kFormEntryKeys = {"form", "steps"};
// The component's forms: the connection dialog, the product detail view and
// the date range dialog.
constexpr std::array<std::string_view, 3> kFormNames = {"frmODBCLogon", "Form1", "Dialog"};
// Only the wording of an error. FormActionFromName decides which actions are accepted, so a change
// there has to be repeated here by hand.
constexpr std::string_view kActionList = "type, pick, check, uncheck, date, click, node, escape, close";

// Joins the names in quotes for an error text: kFormEntryKeys becomes "form", "steps".
template <size_t N>
std::string Listed(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  return text;
}

// Compares exactly, letter case included, so "Forms" is not taken for "forms".
template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

// Errors name the file and the entry ("forms[0].steps[2]") and say what is
// allowed there. They never quote what a step holds: a password may be
// among its values.
class AnswerFileReader {
 public:
  AnswerFileReader(const std::filesystem::path& file, automation::ScriptedUserInterface& ui) : file_(file), ui_(ui) {}

  // Looks at the member names before it queues anything, so a misspelled member stops the load
  // instead of being passed over with its answers unused.
  void Read(const json& answers) {
    if (!answers.is_object()) Fail("", "must be a JSON object with the members " + Listed(kTopLevelKeys));
    for (const auto& [key, value] : answers.items()) {
      if (!IsOneOf(kTopLevelKeys, key)) {
        Fail("", "has the member \"" + key + "\", which is not one of " + Listed(kTopLevelKeys));
      }
    }
    if (answers.contains("message_boxes")) ReadButtons(answers["message_boxes"]);
    if (answers.contains("files")) ReadFiles(answers["files"]);
    if (answers.contains("forms")) ReadForms(answers["forms"]);
  }

 private:
  // Without an entry the message reads "the answer file X must be ...", with one "the answer file
  // X: files[1] must ...". It never returns, which is why the callers go on to use the checked
  // value with no else branch.
  [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
    throw std::runtime_error("the answer file " + file_.string() + (entry.empty() ? " " : ": " + entry + " ") + what);
  }

  void ExpectArray(const json& value, const std::string& entry, const std::string& of) const {
    if (!value.is_array()) Fail(entry, "must be a list (JSON array) of " + of);
  }

  void ReadButtons(const json& buttons) {
    ExpectArray(buttons, "message_boxes", "button names");
    for (size_t i = 0; i < buttons.size(); ++i) {
      const std::string entry = "message_boxes[" + std::to_string(i) + "]";
      // An entry that is no text becomes nullopt, as an unknown name does, so one error serves
      // both.
      const auto button = buttons[i].is_string() ? automation::ButtonFromName(buttons[i].get<std::string>())
                                                  : std::nullopt;
      if (!button) Fail(entry, "is not a button name: OK, Cancel, Abort, Retry, Ignore, Yes or No");
      ui_.QueueAnswer(*button);
    }
  }

  void ReadFiles(const json& files) {
    ExpectArray(files, "files", "file names");
    for (size_t i = 0; i < files.size(); ++i) {
      if (!files[i].is_string()) {
        Fail("files[" + std::to_string(i) + "]", "must be a file name in quotes (\"\" cancels the dialog)");
      }
      // An empty text is queued like a name; it is the answer that cancels the dialog.
      ui_.QueueFile(files[i].get<std::string>());
    }
  }

  void ReadForms(const json& forms) {
    ExpectArray(forms, "forms", "{\"form\": ..., \"steps\": [...]} entries");
    for (size_t i = 0; i < forms.size(); ++i) {
      const std::string entry = "forms[" + std::to_string(i) + "]";
      const json& form = forms[i];
      if (!form.is_object()) Fail(entry, "must be an object with the members " + Listed(kFormEntryKeys));
      for (const auto& [key, value] : form.items()) {
        if (!IsOneOf(kFormEntryKeys, key)) {
          Fail(entry, "has the member \"" + key + "\", which is not one of " + Listed(kFormEntryKeys));
        }
      }
      // The contains test has to come first: on a const json, operator[] with an absent key is
      // undefined behaviour, not a null value.
      if (!form.contains("form") || !form["form"].is_string()) {
        Fail(entry, "must name its form: \"form\": one of " + Listed(kFormNames));
      }
      const std::string& name = form["form"].get_ref<const std::string&>();
      if (!IsOneOf(kFormNames, name)) {
        Fail(entry, "names the form \"" + name + "\", which is not one of " + Listed(kFormNames) +
                        " (letter case as written)");
      }
      if (!form.contains("steps")) Fail(entry, "has no \"steps\"");
      const json& steps = form["steps"];
      ExpectArray(steps, entry + ".steps", "steps [action, control, value]");
      // The steps are collected first and queued in one call, so a form with a bad step queues
      // none of its steps.
      std::vector<automation::FormStep> parsed;
      for (size_t s = 0; s < steps.size(); ++s) {
        parsed.push_back(ReadStep(steps[s], entry + ".steps[" + std::to_string(s) + "]"));
      }
      ui_.QueueFormInput(form["form"].get<std::string>(), std::move(parsed));
    }
  }

  // Checks the shape of a step against what its action takes, then fills the FormStep. ["type",
  // "txtUID", "clerk"] needs all three members, ["click", "cmdOK"] exactly two and ["escape"]
  // exactly one. The messages repeat the action, which is a known word by then, but not the value.
  automation::FormStep ReadStep(const json& step, const std::string& entry) const {
    if (!step.is_array() || step.empty() || step.size() > 3) {
      Fail(entry, "must be a list [action, control, value] of one to three members");
    }
    const auto action = step[0].is_string() ? automation::FormActionFromName(step[0].get<std::string>())
                                            : std::nullopt;
    if (!action) Fail(entry, "must start with one of the actions " + std::string(kActionList));
    automation::FormStep result;
    result.action = *action;
    // All actions but escape and close need a control. The four that need a value are among those,
    // so a value is always the third member.
    const bool needs_control = *action != automation::FormAction::kEscape && *action != automation::FormAction::kClose;
    const bool needs_value = *action == automation::FormAction::kType || *action == automation::FormAction::kPick ||
                             *action == automation::FormAction::kDate || *action == automation::FormAction::kNode;
    const std::string action_name(automation::FormActionName(*action));
    if (needs_control && (step.size() < 2 || !step[1].is_string())) {
      Fail(entry, "must name a control after \"" + action_name + "\", as in [\"" + action_name + "\", \"txtUID\"" +
                      (needs_value ? ", value]" : "]"));
    }
    if (needs_value && step.size() < 3) {
      Fail(entry, "must give a value after the control: [\"" + action_name + "\", control, value]");
    }
    // The largest size allowed here is 2 with a control and 1 without: ["click", "cmdOK", "x"] has
    // 3 and ["escape", "x"] has 2, and both are refused.
    if (!needs_value && step.size() > (needs_control ? 2 : 1)) {
      Fail(entry, "gives more than \"" + action_name + "\" takes: " +
                      (needs_control ? "[\"" + action_name + "\", control]" : "[\"" + action_name + "\"]"));
    }
    if (step.size() > 1) ReadControl(step[1], entry, result);
    if (step.size() > 2) {
      const json& value = step[2];
      if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
        Fail(entry, "must give its value as text (or a number)");
      }
      // A number or boolean is stored as its JSON text, 42 as "42" and true as "true". Null, lists
      // and objects were refused above.
      result.value = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return result;
  }

  // "txtUID", or a control of an array with its index: "lblStep3(2)".
  void ReadControl(const json& control, const std::string& entry, automation::FormStep& step) const {
    if (!control.is_string()) Fail(entry, "must name its control in quotes, as \"txtUID\" or \"lblStep3(2)\"");
    std::string name = control.get<std::string>();
    if (const auto open = name.find('('); open != std::string::npos) {
      const std::string_view index = std::string_view(name).substr(open + 1);
      // For "lblStep3(2)" the index part is "2)". The first character that is no digit must be the
      // closing bracket at the very end, so "(2)x" and "(-1)" fail. A size of 2 to 6 means one to
      // five digits, which std::stoi can always hold.
      const bool whole_number = index.size() >= 2 && index.size() <= 6 && index.back() == ')' &&
                                index.find_first_not_of("0123456789") == index.size() - 1;
      if (open == 0 || !whole_number) {
        Fail(entry, "names a control whose index is not a whole number: write a control of an array as "
                    "\"lblStep3(2)\"");
      }
      // Drops the bracket and reads the number, "2)" giving 2. This must come before the resize,
      // because index is a view into name; the resize then leaves "lblStep3". Without a bracket
      // the step's index is not touched.
      step.index = std::stoi(std::string(index.substr(0, index.size() - 1)));
      name.resize(open);
    }
    step.control = std::move(name);
  }

  // Both are references, so the path and the user interface must outlive the reader.
  // LoadAnswerFile uses it as a temporary within one statement.
  const std::filesystem::path& file_;
  automation::ScriptedUserInterface& ui_;
};

// Finds where the text stops being JSON. The parser's own message is not
// shown: it quotes the text it read, which may be a password.
class JsonFaultLocator : public json::json_sax_t {
 public:
  // The callbacks for values, keys, lists and objects keep nothing and return true, which tells
  // the parser to go on. Only parse_error ends the pass.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(json::number_integer_t) override { return true; }
  bool number_unsigned(json::number_unsigned_t) override { return true; }
  bool number_float(json::number_float_t, const std::string&) override { return true; }
  bool string(std::string&) override { return true; }
  bool binary(json::binary_t&) override { return true; }
  bool start_object(size_t) override { return true; }
  bool key(std::string&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    // The position is the count of characters read so far, the offending one included, and
    // LineAndColumn relies on that. Id 406 is the library's out_of_range error for a number it
    // cannot hold, which gets advice of its own.
    position_ = position;
    number_too_large_ = error.id == 406;
    failed_ = true;
    return false;
  }

  bool failed_ = false;
  bool number_too_large_ = false;
  size_t position_ = 0;
};

// Turns the parser's count of characters read into a line and column, both from 1. In an opening
// brace, a line break, two blanks and an x, position 5 is the x: the second line starts at offset
// 2, and 5 - 2 gives column 3. A position past the end is cut to the text's size and one column is
// added, so position 3 in the two characters "[1" gives column 3. Columns count bytes, so a letter
// of several UTF-8 bytes counts more than once.
std::string LineAndColumn(const std::string& text, size_t position) {
  const size_t end = std::min(position, text.size());
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - line_start + (end < position ? 1 : 0));
}

}  // namespace

void LoadAnswerFile(const std::filesystem::path& file, automation::ScriptedUserInterface& ui) {
  std::string text;
  if (const std::error_code error = automation::ReadRegularFile(file, text)) {
    throw std::runtime_error("the answer file " + file.string() + " cannot be read (" + error.message() +
                             "): check the path given to --answers");
  }
  JsonFaultLocator locator;
  // The result is not needed: a fault is reported through parse_error, and failed_ keeps it.
  json::sax_parse(text, &locator);
  if (locator.failed_) {
    throw std::runtime_error("the answer file " + file.string() + " is not valid JSON at " +
                             LineAndColumn(text, locator.position_) + ": " +
                             (locator.number_too_large_ ? "a number there is too large; write the value in quotes"
                                                        : "check the quotes, commas and brackets there"));
  }
  // Reached only when the first pass found no fault, so a syntax error is worded above and not by
  // an exception of json::parse.
  AnswerFileReader(file, ui).Read(json::parse(text));
}

}  // namespace tw::app
