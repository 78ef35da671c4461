/*
 * Lower-cases a search text once and tests field values against it for equality, prefix or
 * substring. MatchModeOf turns a caller's number into the mode, and its range check keeps the cast
 * within the enum.
 */
#include "platform/act/text_match.h"

#include "automation/unicode.h"
#include "platform/act/act_errors.h"

namespace tw::platform::act {

MatchMode MatchModeOf(int32_t mode) {
  if (mode < 0 || mode > 2) {
    RaiseInvalidCall("Lookup mode " + std::to_string(mode) +
                     " is not one this ACT! knows: 0 (equals), 1 (begins with) or 2 (contains)");
  }
  return static_cast<MatchMode>(mode);
}

TextMatch::TextMatch(std::string_view text, MatchMode mode)
    : lowered_text_(automation::LowercaseSimple(text)), mode_(mode) {}

bool TextMatch::Matches(const automation::Variant& value) const {
  // Saves converting the field. An empty text also matches everything under kContains, but only
  // empty fields under kEquals.
  if (mode_ == MatchMode::kBeginsWith && lowered_text_.empty()) return true;
  const std::string field = automation::LowercaseSimple(value.ToString());
  switch (mode_) {
    case MatchMode::kEquals: return field == lowered_text_;
    case MatchMode::kBeginsWith: return field.starts_with(lowered_text_);
    case MatchMode::kContains: return field.find(lowered_text_) != std::string::npos;
  }
  return false;
}

}  // namespace tw::platform::act
