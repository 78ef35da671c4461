// An object that stands in front of another and passes every call through,
// counting them; a member may be answered in its place. Objects it hands
// back are put behind forwarding objects of the same counter, so every call
// that reaches the application behind is counted, and objects passed in as
// arguments are unwrapped first. For tests and benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/dispatch.h"

namespace tw::testing {

struct ForwardingHooks {
  int64_t calls = 0;
  // Answers a member instead of the object behind; nullopt passes it on.
  std::function<std::optional<automation::Variant>(std::string_view member, automation::CallKind kind)> answer;
};

class ForwardingObject : public automation::Dispatch {
 public:
  ForwardingObject(automation::ObjectRef inner, std::shared_ptr<ForwardingHooks> hooks)
      : inner_(std::move(inner)), hooks_(std::move(hooks)) {}

  static automation::ObjectRef Wrap(automation::ObjectRef inner, std::shared_ptr<ForwardingHooks> hooks) {
    return std::make_shared<ForwardingObject>(std::move(inner), std::move(hooks));
  }

  std::string_view TypeName() const override { return inner_->TypeName(); }
  bool Implements(std::string_view interface_id) const override { return inner_->Implements(interface_id); }
  std::optional<std::vector<std::string>> ParameterNames(std::string_view member) const override {
    return inner_->ParameterNames(member);
  }

  automation::Variant Invoke(std::string_view member, automation::CallKind kind,
                             automation::Arguments& arguments) override {
    ++hooks_->calls;
    if (hooks_->answer) {
      if (std::optional<automation::Variant> answer = hooks_->answer(member, kind)) return *answer;
    }
    for (automation::Arguments::Slot& slot : arguments.slots()) {
      automation::Variant& value = slot.get();
      if (!value.IsObject()) continue;
      if (auto forwarding = std::dynamic_pointer_cast<ForwardingObject>(value.ObjectValue())) value = forwarding->inner_;
    }
    automation::Variant result = inner_->Invoke(member, kind, arguments);
    if (result.IsObject() && result.ObjectValue()) return automation::Variant(Wrap(result.ObjectValue(), hooks_));
    return result;
  }

  const automation::ObjectRef& inner() const { return inner_; }

 private:
  automation::ObjectRef inner_;
  std::shared_ptr<ForwardingHooks> hooks_;
};

}  // namespace tw::testing
