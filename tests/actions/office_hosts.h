// The Office hosts a tag lives in, set up late-bound through the stand-ins
// as the tagwright command sets them up: a Word document or an Excel
// workbook with the tag's text, saved or not, and the object at the tag.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "automation/dispatch.h"
#include "automation/registry.h"

namespace tw::testing {

struct OfficeHost {
  automation::ObjectRef application;
  automation::ObjectRef target;  // the range at the tag
  std::string application_name;  // what Office hands InvokeVerb
};

// Word with a new document holding `text`, saved at `file` when given.
inline OfficeHost WordHost(const std::string& text, const std::optional<std::filesystem::path>& file) {
  using automation::CallObject;
  OfficeHost host{automation::CreateObject("Word.Application"), nullptr, "Word.Application.10"};
  const automation::ObjectRef document = CallObject(CallObject(host.application, "Documents"), "Add");
  automation::Call(CallObject(document, "Content"), "InsertAfter", {text});
  if (file) automation::Call(document, "SaveAs", {file->string()});
  host.target = CallObject(document, "Content");
  return host;
}

// The thread's Excel with a new workbook holding `text` in A1, saved at
// `file` when given.
inline OfficeHost ExcelHost(const std::string& text, const std::optional<std::filesystem::path>& file) {
  using automation::CallObject;
  OfficeHost host{automation::CreateObject("Excel.Application"), nullptr, "Excel.Application.10"};
  automation::Call(CallObject(host.application, "Workbooks"), "Add");
  host.target = CallObject(CallObject(host.application, "ActiveSheet"), "Range", {"A1"});
  automation::Put(host.target, "Value", text);
  if (file) automation::Call(CallObject(host.application, "ActiveWorkbook"), "SaveAs", {file->string()});
  return host;
}

}  // namespace tw::testing
