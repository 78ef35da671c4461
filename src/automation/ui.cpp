/*
 * Translates between a message box style, its buttons and their names, with no state of its own.
 * ButtonFromName searches by way of ButtonName, so the two cannot disagree on spelling.
 */
#include "automation/ui.h"

#include <algorithm>
#include <array>

#include "automation/ascii_text.h"

namespace tw::automation {
namespace {

// A button left out of this list could not be found by its name.
constexpr std::array<MsgBoxResult, 7> kAllButtons = {MsgBoxResult::kOk,    MsgBoxResult::kCancel, MsgBoxResult::kAbort,
                                                     MsgBoxResult::kRetry, MsgBoxResult::kIgnore, MsgBoxResult::kYes,
                                                     MsgBoxResult::kNo};

}  // namespace

UserInterface::~UserInterface() = default;

// Style 0x104 leaves 4 after the mask: Yes, then No. The order matters, as a default button is
// chosen by its position. An unknown set falls back to OK alone, so the list is never empty.
std::vector<MsgBoxResult> ButtonsOf(int32_t style) {
  // Only the low four bits choose the buttons; icons, the default button and
  // modality live in the higher bits.
  switch (style & 0xF) {
    case msgbox::kOkCancel: return {MsgBoxResult::kOk, MsgBoxResult::kCancel};
    case msgbox::kAbortRetryIgnore: return {MsgBoxResult::kAbort, MsgBoxResult::kRetry, MsgBoxResult::kIgnore};
    case msgbox::kYesNoCancel: return {MsgBoxResult::kYes, MsgBoxResult::kNo, MsgBoxResult::kCancel};
    case msgbox::kYesNo: return {MsgBoxResult::kYes, MsgBoxResult::kNo};
    case msgbox::kRetryCancel: return {MsgBoxResult::kRetry, MsgBoxResult::kCancel};
    default: return {MsgBoxResult::kOk};
  }
}

std::string_view ButtonName(MsgBoxResult result) {
  switch (result) {
    case MsgBoxResult::kOk: return "OK";
    case MsgBoxResult::kCancel: return "Cancel";
    case MsgBoxResult::kAbort: return "Abort";
    case MsgBoxResult::kRetry: return "Retry";
    case MsgBoxResult::kIgnore: return "Ignore";
    case MsgBoxResult::kYes: return "Yes";
    case MsgBoxResult::kNo: return "No";
  }
  // Reached only by a value outside the enumeration.
  return "OK";
}

// The whole name must match: "yes" finds Yes, "y" finds nothing.
std::optional<MsgBoxResult> ButtonFromName(std::string_view name) {
  for (MsgBoxResult button : kAllButtons) {
    if (EqualsIgnoringAsciiCase(ButtonName(button), name)) return button;
  }
  return std::nullopt;
}

}  // namespace tw::automation
