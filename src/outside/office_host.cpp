/*
 * Reaches the Application and Visible properties by name alone, without checking which application
 * answers.
 */
#include "outside/office_host.h"

namespace tw::outside {

ObjectRef ApplicationOfTarget(const ObjectRef& target) { return automation::CallObject(target, "Application"); }

void SetApplicationVisible(const ObjectRef& application) { automation::Put(application, "Visible", true); }

}  // namespace tw::outside
