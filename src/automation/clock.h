// The clock seam: Now, Date and Time as Visual Basic gives them, in local
// time with whole seconds, as automation dates (see vb_dates.h). Everything
// that needs the current date or time asks here, so tests can fix it.
#pragma once

#include <optional>

namespace tw::automation {

// Now: the current local date and time.
double VbNow();

// Date: today, time of day removed.
double VbToday();

// Time: the current time of day only, on day 0.
double VbTime();

// Fixes VbNow (and so VbToday and VbTime) to `now` for the calling thread
// until destroyed, then restores what the thread saw before, so overrides
// nest. Other threads keep their own clock: the component's objects live on
// the thread that created them, and a test that works on another thread
// sets an override there. Create and destroy on the same thread.
class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(double now);
  ~ScopedClockOverride();

  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

 private:
  std::optional<double> previous_;
};

}  // namespace tw::automation
