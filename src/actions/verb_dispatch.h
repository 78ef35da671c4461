// InvokeVerb: carries out a verb picked on a tag in Word or Excel.
#pragma once

#include <string_view>

#include "automation/dispatch.h"

namespace tw::actions {

// Checks the host and its document, obtains the application the verb works
// on and calls the verb's procedure with the common parameter list and the
// thread's gDbName as dbName. Errors pass to the caller; nothing after the
// failing step is done.
void DispatchVerb(int32_t verb_id, std::string_view application_name, const automation::ObjectRef& target,
                  const automation::ObjectRef& properties, std::string_view text, std::string_view xml);

}  // namespace tw::actions
