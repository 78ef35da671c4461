// The Office host tagwright plays: a Word document or an Excel workbook with
// the tag's text in it, saved or not, and the object at the tag.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "automation/dispatch.h"

namespace tw::app {

struct HostDocument {
  automation::ObjectRef application;  // Word's or Excel's application
  automation::ObjectRef target;       // the object at the tag: a range
  std::string application_name;       // what Office hands InvokeVerb
  bool is_word = false;
};

// A new Word document with `text` typed in; saved at `document` when given.
HostDocument OpenWordDocument(const std::string& text, const std::optional<std::filesystem::path>& document);

// A new Excel workbook (or the CSV file opened as one), `text` in A1 when no
// CSV is given; saved at `workbook` when given.
HostDocument OpenExcelWorkbook(const std::string& text, const std::optional<std::filesystem::path>& workbook,
                               const std::optional<std::filesystem::path>& csv);

// Saves the document or workbook again if it has a path, so what the
// component wrote reaches the file. Returns the path, or "" when unsaved.
std::string SaveIfSaved(const HostDocument& host);

}  // namespace tw::app
