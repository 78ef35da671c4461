// Shorthands shared by the tests of the runtime's Visual Basic conversions,
// dates and clock.
#pragma once

#include <cstdint>

#include "automation/error.h"

namespace tw::automation {

// The Visual Basic error number that `call` raises, 0 when it raises none.
template <typename Call>
int32_t ErrorNumberOf(Call call) {
  try {
    call();
  } catch (const AutomationError& error) {
    return error.number();
  }
  return 0;
}

// One second as a fraction of a date's day.
constexpr double kSecond = 1.0 / 86400;

}  // namespace tw::automation
