/*
 * Supplies the current date and time from one source, VbNow, so a fixed time set on a thread also
 * governs VbToday and VbTime.
 */
#include "automation/clock.h"

#include <algorithm>
#include <ctime>

#include "automation/vb_dates.h"

namespace tw::automation {
namespace {

thread_local std::optional<double> fixed_now;

}  // namespace

double VbNow() {
  if (fixed_now) return *fixed_now;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);  // the C runtime's order of arguments, not C11's
#else
  localtime_r(&now, &local);
#endif
  return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, std::min(local.tm_sec, 59));  // no leap seconds in dates
}

double VbToday() { return DatePart(VbNow()); }

// Turns seconds into a fraction of a day: 06:00 is 21600 seconds, which gives 0.25.
double VbTime() { return SecondsOfDay(VbNow()) / 86400.0; }

// The old value is saved before it is overwritten, so nested overrides must end in reverse order.
ScopedClockOverride::ScopedClockOverride(double now) : previous_(fixed_now) { fixed_now = now; }

ScopedClockOverride::~ScopedClockOverride() { fixed_now = previous_; }

}  // namespace tw::automation
