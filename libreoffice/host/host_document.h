// What the extension's runtime objects need of the LibreOffice document a
// tag is in. The UNO layer implements it over the document's model and
// controller; tests implement it in memory. Used on the thread that calls
// the action.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace tw::libreoffice {

enum class DocumentKind { kText, kSpreadsheet, kOther };

class HostDocument {
 public:
  virtual ~HostDocument();

  virtual DocumentKind Kind() const = 0;
  // The file the document was saved as; empty when it was never saved or
  // does not live in the local file system.
  virtual std::filesystem::path SavedFile() const = 0;
  // The title of the document's window ("Untitled 1" before a first save).
  virtual std::string Title() const = 0;
  // True when the document has changes not yet saved.
  virtual bool IsModified() const = 0;

  // Spreadsheets only, on the sheet active at the moment of the call.
  // `address` is an A1 reference such as "D13". Raise an automation error
  // (1004) when the sheet refuses the address or the value.
  virtual std::string ActiveSheetName() const = 0;
  virtual automation::Variant CellValue(std::string_view address) const = 0;
  virtual void SetCellValue(std::string_view address, const automation::Variant& value) = 0;

  // Shows `text` where the document shows progress; empty text clears it.
  virtual void SetStatusText(std::string_view text) = 0;
};

}  // namespace tw::libreoffice
