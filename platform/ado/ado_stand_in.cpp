/*
 * Adds factories for the two ADO classes to the shared class registry, so that each can be created
 * by its ProgID.
 */
#include "platform/ado/ado_stand_in.h"

#include "automation/registry.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

namespace tw::platform::ado {

void Register(const StandInSettings& settings) {
  auto& registry = automation::ClassRegistry::Instance();
  // The factory keeps its own copy of `home`, so `settings` need not outlive this call.
  registry.Register({kConnectionProgId, "{00000514-0000-0010-8000-00AA006D2EA4}", "ADODB 2.8",
                     [home = settings.home] { return std::make_shared<Connection>(home); }});
  registry.Register({kRecordsetProgId, "{00000535-0000-0010-8000-00AA006D2EA4}", "ADODB 2.8",
                     [] { return std::make_shared<Recordset>(); }});
}

}  // namespace tw::platform::ado
