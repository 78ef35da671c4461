#include "office_host.h"

#include "automation/registry.h"

namespace tw::app {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;

HostDocument OpenWordDocument(const std::string& text, const std::optional<std::filesystem::path>& document) {
  HostDocument host;
  host.is_word = true;
  host.application_name = "Word.Application.10";
  host.application = automation::CreateObject("Word.Application");
  const ObjectRef doc = CallObject(CallObject(host.application, "Documents"), "Add");
  const ObjectRef content = CallObject(doc, "Content");
  Call(content, "InsertAfter", {text});
  if (document) Call(doc, "SaveAs", {std::filesystem::absolute(*document).string()});
  host.target = CallObject(doc, "Content");
  return host;
}

HostDocument OpenExcelWorkbook(const std::string& text, const std::optional<std::filesystem::path>& workbook,
                               const std::optional<std::filesystem::path>& csv) {
  HostDocument host;
  host.application_name = "Excel.Application.10";
  host.application = automation::CreateObject("Excel.Application");
  const ObjectRef workbooks = CallObject(host.application, "Workbooks");
  if (csv) {
    Call(workbooks, "Open", {std::filesystem::absolute(*csv).string()});
  } else {
    Call(workbooks, "Add");
  }
  host.target = CallObject(CallObject(host.application, "ActiveSheet"), "Range", {"A1"});
  if (!csv) automation::Put(host.target, "Value", text);
  if (workbook) {
    Call(CallObject(host.application, "ActiveWorkbook"), "SaveAs", {std::filesystem::absolute(*workbook).string()});
  }
  return host;
}

std::string SaveIfSaved(const HostDocument& host) {
  const ObjectRef document = CallObject(host.application, host.is_word ? "ActiveDocument" : "ActiveWorkbook");
  const std::string full_name = Call(document, "FullName").ToString();
  if (Call(document, "Path").ToString().empty()) return {};
  Call(document, "SaveAs", {full_name});
  return full_name;
}

}  // namespace tw::app
