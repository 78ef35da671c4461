/*
 * Fetches the globals from the calling thread's current apartment.
 */
#include "component_globals.h"

#include "automation/apartment.h"

namespace tw {

ComponentGlobals& Globals() { return automation::Apartment::Current().Local<ComponentGlobals>(); }

}  // namespace tw
