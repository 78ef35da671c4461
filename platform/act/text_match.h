// How ACT! lookups compare a field with the search text. Both sides are
// compared lower-cased (Unicode simple case mapping, so "MÜLLER" finds
// "Müller"); a field is compared in its text form (CStr), an empty field as
// "". The modes, as Lookup and a view's LookupFieldEx take them:
//   0  the field equals the text
//   1  the field begins with the text (an empty text matches every record)
//   2  the field contains the text
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace tw::platform::act {

enum class MatchMode : uint8_t { kEquals = 0, kBeginsWith = 1, kContains = 2 };

// The mode a caller's number names; raises 5 for any other number.
MatchMode MatchModeOf(int32_t mode);

// A search text made ready for Matches (lower-cased once).
class TextMatch {
 public:
  TextMatch(std::string_view text, MatchMode mode);
  bool Matches(const automation::Variant& value) const;
  const std::string& lowered_text() const { return lowered_text_; }
  MatchMode mode() const { return mode_; }

 private:
  std::string lowered_text_;
  MatchMode mode_;
};

}  // namespace tw::platform::act
