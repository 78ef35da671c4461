/*
 * Lets the runtime objects read and change an open LibreOffice document through UNO interfaces.
 * Questions about the document go to the model, while the active sheet and the status bar are
 * reached through the controller. Cell reads and writes find their range with CellsAt on the sheet
 * active at that moment, so switching sheets between two calls changes the target. UNO exceptions
 * from cell access are raised again as automation errors, while those from the status bar are
 * dropped.
 */
#include "uno_document.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/task/XStatusIndicatorFactory.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <osl/file.hxx>

#include "automation/error.h"
#include "uno_text.h"

namespace tw::libreoffice {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using automation::Variant;

namespace {

constexpr const char* kSource = "LibreOffice Calc";

[[noreturn]] void RaiseNoActiveSheet() {
  automation::Raise(automation::vberr::kApplicationDefined, kSource, "The document has no active sheet");
}

[[noreturn]] void RaiseRefused(const std::string& what, const css::uno::Exception& error) {
  automation::Raise(automation::vberr::kApplicationDefined, kSource, what + ": " + ToUtf8(error.Message));
}

Reference<css::table::XCellRange> CellsAt(const Reference<css::frame::XController>& controller,
                                          std::string_view address) {
  // A controller that is not a spreadsheet's lacks this interface, so the query gives an empty
  // reference and the call ends in the "no active sheet" error.
  Reference<css::sheet::XSpreadsheetView> view(controller, UNO_QUERY);
  Reference<css::sheet::XSpreadsheet> sheet = view.is() ? view->getActiveSheet() : nullptr;
  if (!sheet.is()) RaiseNoActiveSheet();
  try {
    return sheet->getCellRangeByName(ToOUString(address));
  } catch (const css::uno::RuntimeException& error) {
    // Raises an automation error, which the UNO catch blocks in CellValue and SetCellValue do not
    // take, so the message is not wrapped twice.
    RaiseRefused("The sheet refuses the cell address \"" + std::string(address) + "\"", error);
  }
}

void WriteCell(const Reference<css::table::XCell>& cell, const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) {
    using namespace css::sheet::CellFlags;
    // Clears numbers, dates, text and formulas; formatting and notes are not among the flags and
    // stay.
    Reference<css::sheet::XSheetOperation>(cell, UNO_QUERY_THROW)
        ->clearContents(VALUE | DATETIME | STRING | FORMULA);
  } else if (value.IsNumeric()) {
    cell->setValue(value.ToDouble());
  } else {
    // As text, never as a formula: a field that begins with "=" stays text.
    Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->setString(ToOUString(value.ToString()));
  }
}

}  // namespace

UnoDocument::UnoDocument(const Reference<css::frame::XController>& controller)
    : controller_(controller), model_(controller.is() ? controller->getModel() : nullptr) {
  // A null controller gives a null model and ends here too, so the other methods can use both
  // references without checking them.
  if (!model_.is()) {
    automation::Raise(automation::vberr::kObjectNotSet, "LibreOffice", "The smart tag's window has no document");
  }
}

// Takes down a status text that is still showing. An exception leaving a destructor would end the
// process, so a UNO one is dropped here.
UnoDocument::~UnoDocument() {
  try {
    if (status_.is()) status_->end();
  } catch (const css::uno::Exception&) {
  }
}

DocumentKind UnoDocument::Kind() const {
  Reference<css::lang::XServiceInfo> info(model_, UNO_QUERY);
  if (!info.is()) return DocumentKind::kOther;
  if (info->supportsService("com.sun.star.text.TextDocument")) return DocumentKind::kText;
  if (info->supportsService("com.sun.star.sheet.SpreadsheetDocument")) return DocumentKind::kSpreadsheet;
  return DocumentKind::kOther;
}

std::filesystem::path UnoDocument::SavedFile() const {
  Reference<css::frame::XStorable> storable(model_, UNO_QUERY);
  // An empty path means there is no file: the document was never saved, or, below, its URL has no
  // system path, as with a remote location.
  if (!storable.is() || !storable->hasLocation()) return {};
  rtl::OUString system_path;
  if (osl::FileBase::getSystemPathFromFileURL(storable->getLocation(), system_path) != osl::FileBase::E_None) {
    return {};
  }
  const std::string utf8 = ToUtf8(system_path);
  // Going through u8string makes the path read the bytes as UTF-8. From a plain string, Windows
  // would read them in the system's code page and spoil other characters.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string UnoDocument::Title() const {
  Reference<css::frame::XTitle> title(model_, UNO_QUERY);
  return title.is() ? ToUtf8(title->getTitle()) : std::string();
}

bool UnoDocument::IsModified() const {
  Reference<css::util::XModifiable> modifiable(model_, UNO_QUERY);
  return modifiable.is() && modifiable->isModified();
}

std::string UnoDocument::ActiveSheetName() const {
  Reference<css::sheet::XSpreadsheetView> view(controller_, UNO_QUERY);
  // A missing view passes null on to this query, so the one check below covers both a document
  // without sheets and a missing sheet.
  Reference<css::container::XNamed> sheet(view.is() ? view->getActiveSheet() : nullptr, UNO_QUERY);
  if (!sheet.is()) RaiseNoActiveSheet();
  return ToUtf8(sheet->getName());
}

Variant UnoDocument::CellValue(std::string_view address) const {
  try {
    // Positions count from the range's top left cell, so for "B2:C4" this reads B2.
    Reference<css::table::XCell> cell = CellsAt(controller_, address)->getCellByPosition(0, 0);
    switch (cell->getType()) {
      case css::table::CellContentType_EMPTY: return Variant();
      case css::table::CellContentType_VALUE: return Variant(cell->getValue());
      // Text and formula cells both come back as the text they show: a cell with =1+1 gives the
      // string "2", not the number 2.
      default: return Variant(ToUtf8(Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->getString()));
    }
  } catch (const css::uno::Exception& error) {
    RaiseRefused("Cannot read cell " + std::string(address), error);
  }
}

void UnoDocument::SetCellValue(std::string_view address, const Variant& value) {
  try {
    Reference<css::table::XCellRange> cells = CellsAt(controller_, address);
    // A value given to a range goes into each of its cells, as in Excel.
    Reference<css::table::XColumnRowRange> extent(cells, UNO_QUERY_THROW);
    // For "B2:C4" this gives 2 columns and 3 rows, so six cells are written, from position (0, 0)
    // to (1, 2) with the column first. If one write fails the loop stops, and the cells already
    // written keep the new value.
    const sal_Int32 columns = extent->getColumns()->getCount();
    const sal_Int32 rows = extent->getRows()->getCount();
    for (sal_Int32 row = 0; row < rows; ++row) {
      for (sal_Int32 column = 0; column < columns; ++column) WriteCell(cells->getCellByPosition(column, row), value);
    }
  } catch (const css::uno::Exception& error) {
    RaiseRefused("Cannot write cell " + std::string(address), error);
  }
}

void UnoDocument::SetStatusText(std::string_view text) {
  // The status bar is a courtesy: a window without one changes nothing.
  try {
    // The indicator is created at the first call and kept for later ones, so the destructor has
    // one object to end.
    if (!status_.is()) {
      Reference<css::task::XStatusIndicatorFactory> factory(controller_->getFrame(), UNO_QUERY);
      if (!factory.is()) return;
      status_ = factory->createStatusIndicator();
    }
    if (text.empty()) {
      // Ends the display but keeps the indicator, which a later text can start again.
      status_->end();
    } else {
      // The range 0 shows the text without any progress to count.
      status_->start(ToOUString(text), 0);
    }
  } catch (const css::uno::Exception&) {
  }
}

}  // namespace tw::libreoffice
