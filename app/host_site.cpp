/*
 * Gives the recognizer a new property bag for each request and forwards every committed tag to the
 * callback, leaving its properties unread.
 */
#include "host_site.h"

#include <memory>

namespace tw::app {

automation::ObjectRef HostRecognizerSite::GetNewPropertyBag() {
  return std::make_shared<automation::SmartTagPropertyBag>();
}

void HostRecognizerSite::CommitSmartTag(std::string_view type_name, int32_t start, int32_t length,
                                        const automation::ObjectRef&) {
  on_commit_(CommittedTag{type_name, start, length});
}

}  // namespace tw::app
