// The LibreOffice document behind a controller, for the runtime objects
// that stand for it (host/document_facade.h). Errors of LibreOffice become
// automation errors 1004 that say what was refused.
#pragma once

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>

#include "host/host_document.h"

namespace tw::libreoffice {

namespace css = ::com::sun::star;

class UnoDocument : public HostDocument {
 public:
  // Raises 91 when the controller has no document.
  explicit UnoDocument(const css::uno::Reference<css::frame::XController>& controller);
  ~UnoDocument() override;

  DocumentKind Kind() const override;
  std::filesystem::path SavedFile() const override;
  std::string Title() const override;
  bool IsModified() const override;
  std::string ActiveSheetName() const override;
  automation::Variant CellValue(std::string_view address) const override;
  void SetCellValue(std::string_view address, const automation::Variant& value) override;
  void SetStatusText(std::string_view text) override;

 private:
  css::uno::Reference<css::frame::XController> controller_;
  css::uno::Reference<css::frame::XModel> model_;
  css::uno::Reference<css::task::XStatusIndicator> status_;
};

}  // namespace tw::libreoffice
