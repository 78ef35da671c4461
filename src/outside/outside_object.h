// The base of the typed wrappers: one late-bound object of an outside
// application. Only the wrappers in this folder name members of outside
// applications; the rest of the component calls the wrappers.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace tw::outside {

using automation::ObjectRef;
using automation::Variant;

class OutsideObject {
 public:
  OutsideObject() = default;
  explicit OutsideObject(ObjectRef object) : object_(std::move(object)) {}

  const ObjectRef& object() const { return object_; }
  bool IsNothing() const { return !object_; }

 protected:
  Variant Get(std::string_view member, std::initializer_list<Variant> arguments = {}) const {
    return automation::Call(object_, member, arguments);
  }
  Variant Call(std::string_view member, automation::Arguments& arguments) const {
    return automation::Call(object_, member, arguments);
  }
  ObjectRef GetObject(std::string_view member, std::initializer_list<Variant> arguments = {}) const {
    return automation::CallObject(object_, member, arguments);
  }
  // The same calls with each argument made in its place, for calls made once
  // per cell of a report: no argument is copied.
  template <class... Values>
  Variant GetWith(std::string_view member, Values&&... values) const {
    automation::Arguments arguments;
    (arguments.slots().emplace_back(std::forward<Values>(values)), ...);
    return automation::Call(object_, member, arguments);
  }
  template <class... Values>
  ObjectRef GetObjectWith(std::string_view member, Values&&... values) const {
    automation::Arguments arguments;
    (arguments.slots().emplace_back(std::forward<Values>(values)), ...);
    return automation::CallObject(object_, member, arguments);
  }
  void Set(std::string_view member, Variant value) const { automation::Put(object_, member, std::move(value)); }

 private:
  ObjectRef object_;
};

// Assigning an object to a variable declared as an application's interface:
// raises 13 (type mismatch) naming `what` when `object` does not implement
// `interface_id`, and 91 when it is Nothing.
ObjectRef RequireInterface(const ObjectRef& object, std::string_view interface_id, std::string_view what);

}  // namespace tw::outside
