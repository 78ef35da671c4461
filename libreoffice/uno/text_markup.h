// A paragraph's smart tag markup in LibreOffice (XTextMarkup), as the place
// the recognizer's tags go, and the property bag over LibreOffice's
// XStringKeyMap. Values are looked up by key: LibreOffice 7.4 answers reads
// by index with empty values.
#pragma once

#include <com/sun/star/container/XStringKeyMap.hpp>
#include <com/sun/star/text/XTextMarkup.hpp>

#include "host/sub_range_recognition.h"

namespace tw::libreoffice {

namespace css = ::com::sun::star;

// The smart tag property bag (Count, Read, Write) over a key map; an empty
// reference reads as an empty bag and refuses writes with error 5.
automation::ObjectRef MakePropertyBag(const css::uno::Reference<css::container::XStringKeyMap>& map);

class TextMarkup : public ParagraphMarkup {
 public:
  explicit TextMarkup(css::uno::Reference<css::text::XTextMarkup> markup) : markup_(std::move(markup)) {}

  automation::ObjectRef NewPropertyBag() override;
  void Commit(std::string_view type_name, int32_t offset, int32_t length,
              const automation::ObjectRef& properties) override;

 private:
  css::uno::Reference<css::text::XTextMarkup> markup_;
};

}  // namespace tw::libreoffice
