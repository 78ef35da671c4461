// What the dispatcher asks of any Office host's objects, whichever
// application they belong to.
#pragma once

#include "outside/outside_object.h"

namespace tw::outside {

// The Application property of the host object at a tag.
ObjectRef ApplicationOfTarget(const ObjectRef& target);
// Shows an application's window (Visible = True).
void SetApplicationVisible(const ObjectRef& application);

}  // namespace tw::outside
