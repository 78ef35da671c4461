// The host's recognizer site: hands out property bags and passes each tag
// the recognizer commits on at once, in commit order, so a host can show
// tags as they come without holding them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "automation/smart_tags.h"

namespace tw::app {

struct CommittedTag {
  std::string_view type;  // valid during the callback only
  int32_t position;       // 1-based, UTF-16 code units
  int32_t length;
};

class HostRecognizerSite : public automation::ISmartTagRecognizerSite {
 public:
  // `on_commit` runs for every committed tag; an exception from it ends the
  // recognizer's call with that exception.
  explicit HostRecognizerSite(std::function<void(const CommittedTag&)> on_commit)
      : on_commit_(std::move(on_commit)) {}

  automation::ObjectRef GetNewPropertyBag() override;
  void CommitSmartTag(std::string_view type_name, int32_t start, int32_t length,
                      const automation::ObjectRef& properties) override;

 private:
  std::function<void(const CommittedTag&)> on_commit_;
};

}  // namespace tw::app
