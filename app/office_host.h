// The Office host tagwright plays: a Word document or an Excel workbook with
// the tag's text in it, saved or not, and the object at the tag.
//
// The user's files are the user's: an existing document is opened as it is
// (as Office opens a saved document) and only what the component changed is
// saved into it; an input CSV is read, never written; a file the host must
// make new never replaces one that exists unless `force` is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "automation/dispatch.h"

namespace tw::app {

struct HostDocument {
  automation::ObjectRef application;  // Word's or Excel's application
  automation::ObjectRef target;       // the object at the tag: a range
  automation::ObjectRef document;     // the document or workbook the tag is in
  std::string application_name;       // what Office hands InvokeVerb
  bool is_word = false;
  // The file the host keeps the document in (--document, --workbook); what
  // the component changed is saved there. Empty: nothing is saved (a new
  // document, or a workbook read from an input CSV).
  std::filesystem::path file;
};

// The Word document at `document` when one is there, opened as it is (the
// tag's text is taken to be in it already); otherwise a new document with
// `text` typed in, saved at `document` when given. Throws
// std::runtime_error, leaving the file alone, when an existing document
// cannot be opened and `force` is not given.
HostDocument OpenWordDocument(const std::string& text, const std::optional<std::filesystem::path>& document,
                              bool force);

// A new Excel workbook (or the CSV file opened as one), `text` in A1 when no
// CSV is given; saved at `workbook` when given. Throws std::runtime_error,
// writing nothing, when a file is already at `workbook` and `force` is not
// given (the stand-in cannot open an existing workbook without losing what
// it cannot read), and whenever `workbook` is the input CSV.
HostDocument OpenExcelWorkbook(const std::string& text, const std::optional<std::filesystem::path>& workbook,
                               const std::optional<std::filesystem::path>& csv, bool force);

// Saves what the component changed into the host's file. Returns the path
// saved, or "" when there is no file to save into or nothing changed.
std::string SaveIfSaved(const HostDocument& host);

// True when the component changed a document that has no file to be saved
// in, e.g. a workbook opened from an input CSV, which is never written.
bool HasUnsavedChanges(const HostDocument& host);

// What to tell the user then: that the changes were not saved, why, and how
// to keep them.
std::string UnsavedChangesNote(const std::optional<std::filesystem::path>& csv);

}  // namespace tw::app
