#include "component_globals.h"

namespace tw {

ComponentGlobals& Globals() {
  thread_local ComponentGlobals globals;
  return globals;
}

}  // namespace tw
