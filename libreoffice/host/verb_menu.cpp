/*
 * Lists the verb IDs to offer for a tag type: none, a fixed set, or those the action reports.
 */
#include "verb_menu.h"

namespace tw::libreoffice {

std::vector<int32_t> OfferedVerbs(automation::ISmartTagAction& action, std::string_view smart_tag_name,
                                  bool all_verbs) {
  const int32_t count = action.VerbCount(smart_tag_name);
  if (count <= 0) return {};
  if (all_verbs) return {1, 2, 3, 7, 8, 9};
  std::vector<int32_t> verbs;
  // VerbID takes positions from 1 to count.
  for (int32_t index = 1; index <= count; ++index) verbs.push_back(action.VerbID(smart_tag_name, index));
  return verbs;
}

}  // namespace tw::libreoffice
