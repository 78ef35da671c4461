/*
 * Appends what a user interface shows, and how it was answered, to the transcript of the current
 * apartment. Each Record method adds at most one event and fills its named fields in a fixed
 * order, masking prompts, titles, filters and clipboard text first. A form's fields depend on its
 * visible controls, whose values are picked by control kind. The recorder itself keeps just the
 * last clipboard text and mouse pointer, and the pointer decides whether a change is recorded at
 * all.
 */
#include "automation/ui_recording.h"

#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "automation/form.h"
#include "automation/vb_dates.h"

namespace tw::automation {
namespace {

constexpr const char* kHiddenText = "(hidden)";

// Returns nullopt for a kind without a recorded value, which makes RecordForm leave the control
// out.
std::optional<Variant> RecordedValue(const Control& control) {
  switch (control.kind) {
    case ControlKind::kTextBox:
      return Variant(control.masked() ? std::string(kHiddenText) : MaskConnectionSecrets(control.text));
    case ControlKind::kComboBox: return Variant(MaskConnectionSecrets(control.text));
    case ControlKind::kCheckBox:
      // The stored type decides: text or Null is recorded as 0 without reaching ToLong, which
      // raises on Null.
      return Variant(static_cast<int32_t>(control.value.IsNumeric() ? control.value.ToLong() : 0));
    case ControlKind::kDatePicker:
      // Empty is not numeric and becomes "", where ToDate would have turned it into serial 0, a
      // real date.
      return Variant(control.value.IsNumeric() ? FormatShortDate(control.value.ToDate()) : std::string());
    case ControlKind::kTreeView: return Variant(control.selected_key);
    default: return std::nullopt;
  }
}

}  // namespace

std::string ButtonListText(int32_t style) {
  std::string text;
  for (MsgBoxResult button : ButtonsOf(style)) {
    if (!text.empty()) text += ',';
    text += ButtonName(button);
  }
  return text;
}

void UiRecorder::RecordMessageBox(std::string_view prompt, int32_t style, std::string_view title,
                                  std::optional<MsgBoxResult> answer) {
  TranscriptEvent& event = Apartment::Current().transcript().Add("message_box");
  event.fields.emplace_back("prompt", Variant(MaskConnectionSecrets(prompt)));
  event.fields.emplace_back("buttons", Variant(ButtonListText(style)));
  event.fields.emplace_back("title", Variant(MaskConnectionSecrets(title)));
  if (answer) event.fields.emplace_back("answer", Variant(ButtonName(*answer)));
}

void UiRecorder::RecordForm(const Form& form, bool modal) {
  // Built apart and added last, so a conversion that raises leaves no half-filled event behind.
  TranscriptEvent event{"form", {}};
  event.fields.emplace_back("name", Variant(form.name()));
  event.fields.emplace_back("caption", Variant(form.caption()));
  event.fields.emplace_back("modal", Variant(modal));
  for (const Control& control : form.controls()) {
    if (!control.visible) continue;
    if (std::optional<Variant> value = RecordedValue(control)) {
      event.fields.emplace_back(control.DisplayName(), std::move(*value));
    }
  }
  Apartment::Current().transcript().Add(std::move(event));
}

void UiRecorder::RecordOpenFile(const OpenFileRequest& request, const std::optional<std::string>& answer) {
  TranscriptEvent& event = Apartment::Current().transcript().Add("open_file");
  event.fields.emplace_back("title", Variant(MaskConnectionSecrets(request.title)));
  event.fields.emplace_back("filter", Variant(MaskConnectionSecrets(request.filter)));
  if (answer) event.fields.emplace_back("answer", Variant(MaskConnectionSecrets(*answer)));
}

void UiRecorder::RecordClipboard(std::string_view text) {
  // Kept unmasked for clipboard_text(); the masking applies to the transcript's copy.
  clipboard_text_ = std::string(text);
  Apartment::Current().transcript().Add("clipboard").fields.emplace_back("text",
                                                                        Variant(MaskConnectionSecrets(text)));
}

void UiRecorder::RecordMousePointer(MousePointer pointer) {
  // pointer_ starts as kDefault, so setting the default pointer first records nothing.
  if (pointer == pointer_) return;
  pointer_ = pointer;
  Apartment::Current().transcript().Add("mouse_pointer").fields.emplace_back(
      "pointer", Variant(pointer == MousePointer::kHourglass ? "hourglass" : "default"));
}

}  // namespace tw::automation
