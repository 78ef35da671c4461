// The host's recognizer site: hands out property bags and keeps the tags the
// recognizer commits, in commit order.
#pragma once

#include <string>
#include <vector>

#include "automation/smart_tags.h"

namespace tw::app {

struct CommittedTag {
  std::string type;
  int32_t position;  // 1-based, UTF-16 code units
  int32_t length;
};

class HostRecognizerSite : public automation::ISmartTagRecognizerSite {
 public:
  automation::ObjectRef GetNewPropertyBag() override;
  void CommitSmartTag(std::string_view type_name, int32_t start, int32_t length,
                      const automation::ObjectRef& properties) override;

  const std::vector<CommittedTag>& tags() const { return tags_; }

 private:
  std::vector<CommittedTag> tags_;
};

}  // namespace tw::app
