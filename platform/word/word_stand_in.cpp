/*
 * Adds one class to the automation registry, with a factory that calls Application::Create for
 * each new object.
 */
#include "platform/word/word_stand_in.h"

#include "automation/registry.h"

namespace tw::platform::word {

void Register(const StandInSettings&) {
  automation::ClassRegistry::Instance().Register(
      {kProgId, "{000209FF-0000-0000-C000-000000000046}", "Word 8.2", [] { return Application::Create(); }});
}

}  // namespace tw::platform::word
