/*
 * Plays the message boxes, forms and file dialog of the interface as a conversation of printed
 * lines and typed answers. Each call prints through the one TerminalIo, reads until it has a
 * usable answer or the input ends, and hands the outcome to the recorder before it returns or
 * raises. The end of the input has its own way out of each loop, since asking again could never
 * succeed.
 */
#include "automation/terminal_ui.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/ascii_text.h"
#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "automation/form.h"
#include "automation/terminal_form_session.h"

namespace tw::automation {
namespace {

constexpr int32_t kFileMustExist = 0x1000;

// Bits 8 and 9 of the style choose the default button: the first to the fourth.
size_t DefaultButtonIndex(int32_t style, size_t button_count) {
  // Style 0x104 gives 1, the second button. Style 0x204 gives 2, which a Yes/No box does not have,
  // so the first button is taken.
  const size_t chosen = static_cast<size_t>((style >> 8) & 0x3);
  return chosen < button_count ? chosen : 0;
}

// A button by its number from 1, or by its name or the start of it when that
// start fits one button only ("r" for Retry).
std::optional<MsgBoxResult> ChosenButton(std::string_view answer, const std::vector<MsgBoxResult>& buttons) {
  // Only a single digit counts as a number, which is enough as no style has more than three
  // buttons. The answer must not be empty: an empty one would match the start of every name, so
  // MessageBox takes the default button before calling here.
  if (answer.size() == 1 && answer[0] >= '1' && static_cast<size_t>(answer[0] - '0') <= buttons.size()) {
    return buttons[static_cast<size_t>(answer[0] - '1')];
  }
  std::optional<MsgBoxResult> found;
  for (MsgBoxResult button : buttons) {
    const std::string_view name = ButtonName(button);
    bool starts = answer.size() <= name.size();
    for (size_t i = 0; starts && i < answer.size(); ++i) starts = AsciiLower(answer[i]) == AsciiLower(name[i]);
    if (!starts) continue;
    // A full name wins at once, even if a shorter match was found before; two partial matches make
    // the answer ambiguous, and the person is asked again.
    if (answer.size() == name.size()) return button;
    if (found) return std::nullopt;
    found = button;
  }
  return found;
}

}  // namespace

TerminalUserInterface::TerminalUserInterface(std::istream& in, std::ostream& out, bool input_is_terminal)
    : io_(in, out, input_is_terminal) {}

MsgBoxResult TerminalUserInterface::MessageBox(std::string_view prompt, int32_t style, std::string_view title) {
  const std::vector<MsgBoxResult> buttons = ButtonsOf(style);
  std::ostream& out = io_.out();
  out << '\n';
  if (!title.empty()) out << "[" << MaskConnectionSecrets(title) << "]\n";
  out << MaskConnectionSecrets(prompt) << '\n';
  std::string line;
  if (buttons.size() == 1) {
    out << "[" << ButtonName(buttons.front()) << "] Press Enter: ";
    // With one button there is nothing to choose: whatever is typed, and the end of the input too,
    // counts as pressing it.
    if (!io_.ReadLine(line)) out << '\n';
    recorder_.RecordMessageBox(prompt, style, title, buttons.front());
    return buttons.front();
  }
  const MsgBoxResult default_button = buttons[DefaultButtonIndex(style, buttons.size())];
  std::string choices;
  for (size_t i = 0; i < buttons.size(); ++i) {
    choices += (i == 0 ? "" : ", ") + std::to_string(i + 1) + " " + std::string(ButtonName(buttons[i]));
  }
  while (true) {
    out << choices << " [" << ButtonName(default_button) << "]: ";
    if (!io_.ReadLine(line)) {
      out << '\n';
      for (MsgBoxResult button : buttons) {
        if (button == MsgBoxResult::kCancel) {
          recorder_.RecordMessageBox(prompt, style, title, button);
          return button;
        }
      }
      // Recorded without an answer before raising, so the transcript still shows which box stopped
      // the run.
      recorder_.RecordMessageBox(prompt, style, title, std::nullopt);
      Raise(vberr::kInvalidProcedureCall, "Tagwright",
            "The input ended at the message box \"" + MaskConnectionSecrets(prompt) +
                "\", which has no Cancel button");
    }
    const std::string_view answer = TrimSpacesAndTabs(line);
    const std::optional<MsgBoxResult> chosen = answer.empty() ? default_button : ChosenButton(answer, buttons);
    if (chosen) {
      recorder_.RecordMessageBox(prompt, style, title, *chosen);
      return *chosen;
    }
    out << "Please answer with one of the buttons, by its name or number.\n";
  }
}

void TerminalUserInterface::ShowModal(Form& form) { Show(form, true); }

void TerminalUserInterface::ShowModeless(Form& form) { Show(form, false); }

void TerminalUserInterface::Show(Form& form, bool modal) {
  form.Load();
  // A form that is not loaded after Load has nothing to converse with; it is recorded all the
  // same.
  if (form.loaded()) {
    try {
      ConverseWithForm(form, io_, modal);
    } catch (...) {
      // An error from the conversation must not lose the form's record; the same exception then
      // goes on to the caller.
      recorder_.RecordForm(form, modal);
      throw;
    }
  }
  recorder_.RecordForm(form, modal);
}

std::string TerminalUserInterface::ChooseOpenFile(const OpenFileRequest& request) {
  std::ostream& out = io_.out();
  out << '\n' << (request.title.empty() ? std::string("Open") : request.title) << '\n';
  if (!request.filter.empty()) out << "Files: " << request.filter << '\n';
  std::string line;
  while (true) {
    out << "Path (Enter alone cancels): ";
    if (!io_.ReadLine(line)) {
      out << '\n';
      // When the last line had no line end, the next read fails without touching the string. The
      // refused path would still be in it, and the loop would ask about it for ever.
      line.clear();
    }
    std::string path(TrimSpacesAndTabs(line));
    std::error_code error;
    // The overload with an error code keeps an unreadable path from throwing; it counts as
    // missing, as does a directory. An empty path skips the test because it means cancel.
    if (!path.empty() && (request.flags & kFileMustExist) != 0 && !std::filesystem::is_regular_file(path, error)) {
      out << "There is no file " << path << ".\n";
      continue;
    }
    recorder_.RecordOpenFile(request, path);
    return path;
  }
}

void TerminalUserInterface::SetClipboardText(std::string_view text) {
  // Clearing the clipboard shows nothing; the text that follows does.
  if (!text.empty()) io_.out() << "Copied to the clipboard: " << text << '\n';
  recorder_.RecordClipboard(text);
}

void TerminalUserInterface::SetMousePointer(MousePointer pointer) { recorder_.RecordMousePointer(pointer); }

}  // namespace tw::automation
