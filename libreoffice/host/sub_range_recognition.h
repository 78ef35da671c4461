// LibreOffice hands a recognizer a whole paragraph (or cell) and the part of
// it to look at: it splits a paragraph where the script changes, so one
// paragraph may come in several calls. Offsets are 0-based UTF-16 units into
// the whole paragraph, while the component's recognizer counts 1-based units
// into the text it was given. This file bridges the two.
#pragma once

#include <cstdint>
#include <string_view>

#include "automation/smart_tags.h"

namespace tw::libreoffice {

// Where the tags of one paragraph go; implemented over XTextMarkup.
class ParagraphMarkup {
 public:
  virtual ~ParagraphMarkup();
  // A new, empty property bag for one tag.
  virtual automation::ObjectRef NewPropertyBag() = 0;
  // Marks `length` units from `offset` (0-based, in the whole paragraph).
  virtual void Commit(std::string_view type_name, int32_t offset, int32_t length,
                      const automation::ObjectRef& properties) = 0;
};

// Hands the units [start, start + length) of `paragraph` to `recognizer` and
// commits each tag it finds at its offset in the whole paragraph. A range
// that reaches outside the paragraph is cut to it. Errors of the recognizer
// or of the markup pass to the caller; tags committed before stay.
void RecognizeSubRange(automation::ISmartTagRecognizer& recognizer, std::u16string_view paragraph, int32_t start,
                       int32_t length, ParagraphMarkup& markup);

}  // namespace tw::libreoffice
