/*
 * Implements the smart tag property bag as a list of text pairs in the order their keys were first
 * written, and gives late-bound callers the same operations through a member table. The table's
 * entries convert the call's arguments and forward to the C++ methods, so both routes follow the
 * same rules.
 */
#include "automation/smart_tags.h"

namespace tw::automation {

ISmartTagRecognizerSite::~ISmartTagRecognizerSite() = default;
ISmartTagRecognizer::~ISmartTagRecognizer() = default;
ISmartTagAction::~ISmartTagAction() = default;

const MemberTable<SmartTagPropertyBag>& SmartTagPropertyBag::Members() {
  // Built on the first call and shared by all bags; initialization of a local static is
  // thread-safe.
  static const MemberTable<SmartTagPropertyBag> table = [] {
    MemberTable<SmartTagPropertyBag> t;
    t.Property("Count", [](SmartTagPropertyBag& bag, const CallArgs&) { return Variant(bag.Count()); });
    t.Method("KeyFromIndex", {"Index"},
             [](SmartTagPropertyBag& bag, const CallArgs& a) { return Variant(bag.KeyFromIndex(a[0].ToLong())); });
    t.Method("ValueFromIndex", {"Index"},
             [](SmartTagPropertyBag& bag, const CallArgs& a) { return Variant(bag.ValueFromIndex(a[0].ToLong())); });
    t.Method("Read", {"Key"}, [](SmartTagPropertyBag& bag, const CallArgs& a) { return Variant(bag.Read(a[0].ToString())); });
    t.Method("Write", {"Key", "Value"}, [](SmartTagPropertyBag& bag, const CallArgs& a) {
      bag.Write(a[0].ToString(), a[1].ToString());
      return Variant();
    });
    return t;
  }();
  return table;
}

// Keys are compared exactly, including case. A missing key and a key with an empty value give the
// same result.
std::string SmartTagPropertyBag::Read(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  return {};
}

// Overwriting keeps the entry's place, so existing indexes stay valid; a new key goes to the end.
void SmartTagPropertyBag::Write(std::string_view key, std::string_view value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  entries_.emplace_back(key, value);
}

std::string SmartTagPropertyBag::KeyFromIndex(int32_t index) const {
  // The sign must be tested before the cast below, which would turn -1 into a huge index.
  if (index < 0 || index >= Count()) Raise(vberr::kSubscriptOutOfRange, "ISmartTagProperties");
  return entries_[static_cast<size_t>(index)].first;
}

std::string SmartTagPropertyBag::ValueFromIndex(int32_t index) const {
  if (index < 0 || index >= Count()) Raise(vberr::kSubscriptOutOfRange, "ISmartTagProperties");
  return entries_[static_cast<size_t>(index)].second;
}

}  // namespace tw::automation
