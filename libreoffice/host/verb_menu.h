// The verbs the tag's menu offers in LibreOffice. Office offers what the
// action provider's verb count and verb IDs give (verb 1 only); a setting
// may ask for every verb that works on a LibreOffice document, so people can
// reach them from the menu. The verbs that write product lists, quotes and
// sales into sheets are not offered until they work on real Calc sheets.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "automation/smart_tags.h"

namespace tw::libreoffice {

// The verb IDs in menu order: empty for a type the action provider does not
// serve; else what Office offers, or with `all_verbs` 1, 2, 3, 7, 8 and 9.
std::vector<int32_t> OfferedVerbs(automation::ISmartTagAction& action, std::string_view smart_tag_name,
                                  bool all_verbs);

}  // namespace tw::libreoffice
