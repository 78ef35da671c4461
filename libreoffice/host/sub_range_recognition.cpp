#include "sub_range_recognition.h"

#include <algorithm>
#include <string>

#include "automation/unicode.h"

namespace tw::libreoffice {

ParagraphMarkup::~ParagraphMarkup() = default;

namespace {

// The recognizer's site for one sub-range: positions it reports (1-based in
// the sub-range) become offsets in the whole paragraph.
class SubRangeSite : public automation::ISmartTagRecognizerSite {
 public:
  SubRangeSite(ParagraphMarkup& markup, int32_t start) : markup_(markup), start_(start) {}

  automation::ObjectRef GetNewPropertyBag() override { return markup_.NewPropertyBag(); }
  void CommitSmartTag(std::string_view type_name, int32_t position, int32_t length,
                      const automation::ObjectRef& properties) override {
    markup_.Commit(type_name, start_ + position - 1, length, properties);
  }

 private:
  ParagraphMarkup& markup_;
  const int32_t start_;
};

}  // namespace

void RecognizeSubRange(automation::ISmartTagRecognizer& recognizer, std::u16string_view paragraph, int32_t start,
                       int32_t length, ParagraphMarkup& markup) {
  const auto size = static_cast<int64_t>(paragraph.size());
  const int64_t first = std::clamp<int64_t>(start, 0, size);
  const int64_t end = std::clamp<int64_t>(int64_t{start} + std::max(length, 0), first, size);
  if (first == end) return;
  // A cut through a surrogate pair leaves a lone half, which becomes U+FFFD:
  // one unit for one unit, so positions stay true.
  const std::string text = automation::Utf16ToUtf8(paragraph.substr(first, end - first));
  SubRangeSite site(markup, static_cast<int32_t>(first));
  recognizer.Recognize(text, 0, 0, site);
}

}  // namespace tw::libreoffice
