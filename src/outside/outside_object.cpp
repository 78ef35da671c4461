/*
 * Checks that an object implements a given interface and hands the same reference back, so the
 * check can stand inside an initializer.
 */
#include "outside/outside_object.h"

#include "automation/error.h"

namespace tw::outside {

ObjectRef RequireInterface(const ObjectRef& object, std::string_view interface_id, std::string_view what) {
  if (!object) automation::Raise(automation::vberr::kObjectNotSet, "Tagwright");
  // Must follow the test for Nothing, since it calls through the object.
  if (!object->Implements(interface_id)) {
    automation::Raise(automation::vberr::kTypeMismatch, "Tagwright",
                      "Type mismatch: the object (" + std::string(object->TypeName()) + ") is not " +
                          std::string(what));
  }
  return object;
}

}  // namespace tw::outside
