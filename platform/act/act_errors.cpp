/*
 * Raises the two errors callers meet, an unusable database and an invalid call, both under the
 * source name in kErrorSource.
 */
#include "platform/act/act_errors.h"

#include "automation/error.h"

namespace tw::platform::act {

void RaiseDatabaseError(std::string description) {
  automation::Raise(automation::vberr::kAutomationError, kErrorSource, std::move(description));
}

void RaiseInvalidCall(std::string description) {
  automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource, std::move(description));
}

}  // namespace tw::platform::act
