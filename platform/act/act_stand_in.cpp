/*
 * Ties both program names to factories in the automation class registry, so that scripts can
 * create the objects by name.
 */
#include "platform/act/act_stand_in.h"

#include "automation/registry.h"
#include "platform/act/act_application.h"
#include "platform/act/act_database.h"

namespace tw::platform::act {

void Register(const StandInSettings& settings) {
  auto& registry = automation::ClassRegistry::Instance();
  registry.Register({kDatabaseProgId, "{5A0B7C41-3E2D-4F6A-9B18-6C2E7D4A1F30}", "ACTOLE 1.0",
                     [] { return std::make_shared<Database>(); }});
  // The factory keeps its own copy of home, because it can run after settings is gone.
  registry.Register({kApplicationProgId, "{5A0B7C42-3E2D-4F6A-9B18-6C2E7D4A1F30}", "ACTOLE 1.0",
                     [home = settings.home] { return std::make_shared<Application>(home); }});
}

}  // namespace tw::platform::act
