// What a user interface shows, recorded into the calling thread's transcript
// the same way by every implementation, so a run's transcript does not depend
// on whether a script or a person answered. Secrets never enter it: a masked
// text box is recorded as "(hidden)" whatever it holds, and every recorded
// text shows a connection string's password as "***" (MaskConnectionSecrets),
// also one typed into a plain box such as the connection dialog's database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/ui.h"

namespace tw::automation {

// The buttons of a message box style as the transcript names them: "OK",
// "Retry,Cancel", "Yes,No,Cancel".
std::string ButtonListText(int32_t style);

class UiRecorder {
 public:
  // Event "message_box": prompt, buttons, title, answer. The answer is left
  // out when the box got none (the run is about to fail on it).
  void RecordMessageBox(std::string_view prompt, int32_t style, std::string_view title,
                        std::optional<MsgBoxResult> answer);
  // Event "form": name, caption, modal, then one field per visible control
  // that holds a value, named as code names it ("txtUID", "lblStep3(2)"):
  // text boxes their text, drop-down lists their text, check boxes their
  // value 0 or 1, date pickers their date as short date text, tree views
  // the selected node's key.
  void RecordForm(const Form& form, bool modal);
  // Event "open_file": title, filter, answer ("" when cancelled). The answer
  // is left out when there was none.
  void RecordOpenFile(const OpenFileRequest& request, const std::optional<std::string>& answer);
  // Event "clipboard": text. The text stays readable as clipboard_text().
  void RecordClipboard(std::string_view text);
  // Event "mouse_pointer": pointer "hourglass" or "default", only when the
  // pointer changes.
  void RecordMousePointer(MousePointer pointer);

  const std::string& clipboard_text() const { return clipboard_text_; }
  MousePointer mouse_pointer() const { return pointer_; }

 private:
  std::string clipboard_text_;
  MousePointer pointer_ = MousePointer::kDefault;
};

}  // namespace tw::automation
