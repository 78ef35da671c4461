// Registers every stand-in with the runtime's class registry under the
// ProgIDs of the applications they stand for.
#pragma once

#include "platform/stand_in_settings.h"

namespace tw::platform {

void RegisterStandIns(const StandInSettings& settings);

}  // namespace tw::platform
