/*
 * Prepares the Word document or Excel workbook a tag acts on, driving the application by member
 * name, and later settles what happens to changes made in it. The returned host's file path
 * carries that decision: when set, SaveIfSaved writes there; when empty, HasUnsavedChanges can
 * only report the loss. Both ask the document's Saved property, so they belong after the component
 * has run.
 */
#include "office_host.h"

#include <stdexcept>
#include <system_error>

#include "automation/error.h"
#include "automation/registry.h"

namespace tw::app {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;

namespace {

// Looks at the path itself without following a symbolic link, so a link whose target is gone still
// counts as a file in the way.
bool Exists(const std::filesystem::path& file) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ignored));
}

// Compares the files behind the paths, so two spellings or a link to the same file match. A path
// that doesn't exist yields false, not an exception.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(a, b, error);
  return !error && same;
}

}  // namespace

HostDocument OpenWordDocument(const std::string& text, const std::optional<std::filesystem::path>& document,
                              bool force) {
  HostDocument host;
  host.is_word = true;
  host.application_name = "Word.Application.10";
  host.application = automation::CreateObject("Word.Application");
  const ObjectRef documents = CallObject(host.application, "Documents");
  if (document) host.file = std::filesystem::absolute(*document);
  if (document && Exists(host.file)) {
    try {
      host.document = CallObject(documents, "Open", {host.file.string()});
      host.target = CallObject(host.document, "Content");
      return host;
    } catch (const automation::AutomationError& error) {
      // With force the failure is swallowed and control falls through to the new document, whose
      // SaveAs then replaces the file.
      if (!force) {
        throw std::runtime_error(error.description() + " Give --document a path where no file is yet, or add " +
                                 "--force to replace " + host.file.string() + " with a new document.");
      }
    }
  }
  host.document = CallObject(documents, "Add");
  Call(CallObject(host.document, "Content"), "InsertAfter", {text});
  if (document) Call(host.document, "SaveAs", {host.file.string()});
  host.target = CallObject(host.document, "Content");
  return host;
}

HostDocument OpenExcelWorkbook(const std::string& text, const std::optional<std::filesystem::path>& workbook,
                               const std::optional<std::filesystem::path>& csv, bool force) {
  HostDocument host;
  host.application_name = "Excel.Application.10";
  if (workbook) {
    host.file = std::filesystem::absolute(*workbook);
    // Tested before the force check, so --force can't override it. Both checks run before Excel is
    // created, so a refused path starts nothing.
    if (csv && SameFile(*csv, host.file)) {
      throw std::runtime_error("--workbook names the input CSV " + host.file.string() +
                               ", which is only read: give --workbook a new path, e.g. a .xlsx file");
    }
    if (Exists(host.file) && !force) {
      throw std::runtime_error(host.file.string() +
                               " already exists, and the workbook would replace it: the Excel stand-in cannot open "
                               "an existing workbook without losing what it cannot read. Give --workbook a new "
                               "path, pass a CSV file's data with --csv, or add --force to replace the file.");
    }
  }
  host.application = automation::CreateObject("Excel.Application");
  const ObjectRef workbooks = CallObject(host.application, "Workbooks");
  host.document = csv ? CallObject(workbooks, "Open", {std::filesystem::absolute(*csv).string()})
                      : CallObject(workbooks, "Add");
  host.target = CallObject(CallObject(host.document, "ActiveSheet"), "Range", {"A1"});
  // With a CSV the text is left unused and A1 keeps the file's own value.
  if (!csv) automation::Put(host.target, "Value", text);
  if (workbook) Call(host.document, "SaveAs", {host.file.string()});
  return host;
}

std::string SaveIfSaved(const HostDocument& host) {
  if (host.file.empty()) return {};
  if (Call(host.document, "Saved").ToBoolean()) return {};
  Call(host.document, "SaveAs", {host.file.string()});
  return host.file.string();
}

bool HasUnsavedChanges(const HostDocument& host) {
  // Covers the case SaveIfSaved skips, a document without a file; a host with no document gives
  // false before any call is made.
  return host.file.empty() && host.document && !Call(host.document, "Saved").ToBoolean();
}

std::string UnsavedChangesNote(const std::optional<std::filesystem::path>& csv) {
  const std::string what = csv ? "the workbook opened from " + csv->string() + " (an input CSV is only read)"
                               : "the document, which has no file";
  return "tagwright: note: the changes to " + what + " were not saved; add --workbook PATH (Excel) or --document " +
         "PATH (Word) to keep them in a file";
}

}  // namespace tw::app
