// The runtime objects that stand for a LibreOffice document when the
// component's dispatcher runs a verb: they answer the members the component
// relies on, as Word's and Excel's objects do, over the real document.
//   Writer: Application.ActiveDocument.Name / Path / FullName / Saved (verb 1)
//   Calc:   Application.ActiveWorkbook.Name / Path / FullName / Saved (verb 1),
//           Application.ActiveSheet.Range(address).Value, StatusBar (verb 8)
// A member the document cannot answer raises 438 naming it, as a real
// application does for a member it lacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "automation/dispatch.h"
#include "host_document.h"

namespace tw::libreoffice {

// The application name and the object at the tag that InvokeVerb is given.
struct VerbHost {
  // Contains "Word.Application" for text documents and "Excel.Application"
  // for spreadsheets, so the dispatcher treats them as Word and Excel.
  std::string application_name;
  automation::ObjectRef target;
};

// `office_application_name` is what LibreOffice named itself; it is passed
// on for documents that are neither text nor spreadsheets.
VerbHost MakeVerbHost(std::shared_ptr<HostDocument> document, std::string_view office_application_name);

}  // namespace tw::libreoffice
