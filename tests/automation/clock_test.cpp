/*
 * Checks that VbNow, VbToday and VbTime follow the system clock until a ScopedClockOverride fixes
 * them. An override holds for its own scope and thread, and when it ends the one around it, or the
 * system clock, applies again. The expected system time is built separately from the C library's
 * local time, with two seconds of tolerance because the two clocks are read at different moments.
 */
#include "automation/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "automation/vb_dates.h"
#include "automation/vb_test_helpers.h"

namespace tw::automation {
namespace {

double SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);  // the C runtime's order of arguments, not C11's
#else
  localtime_r(&now, &local);
#endif
  return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

TEST(Clock, FollowsTheSystemClockWithoutOverride) {
  EXPECT_NEAR(VbNow(), SystemNow(), 2 * kSecond);
}

TEST(Clock, OverrideFixesNowDateAndTimeAndNests) {
  const double afternoon = MakeDate(2026, 12, 17, 15, 4, 5);
  {
    ScopedClockOverride fixed(afternoon);
    EXPECT_EQ(VbNow(), afternoon);
    EXPECT_EQ(VbToday(), MakeDate(2026, 12, 17));
    EXPECT_DOUBLE_EQ(VbTime(), MakeDate(1899, 12, 30, 15, 4, 5));
    {
      ScopedClockOverride earlier(MakeDate(1800, 1, 1, 6, 0, 0));
      EXPECT_EQ(VbToday(), MakeDate(1800, 1, 1));
      // 06:00 is a quarter of a day. The year 1800 lies before day zero, 1899-12-30, where date
      // numbers are negative, yet the time alone must come out positive.
      EXPECT_DOUBLE_EQ(VbTime(), 0.25);
    }
    EXPECT_EQ(VbNow(), afternoon);
  }
  EXPECT_NEAR(VbNow(), SystemNow(), 2 * kSecond);
}

TEST(Clock, OverrideHoldsForItsOwnThreadOnly) {
  const double fixed_here = MakeDate(2001, 2, 3, 4, 5, 6);
  const double fixed_there = MakeDate(1999, 12, 31, 23, 59, 59);
  ScopedClockOverride fixed(fixed_here);
  double seen_unfixed = 0, seen_fixed = 0;
  std::thread other([&] {
    // Read before `there` exists, so a value fixed by the outer thread would show up here.
    seen_unfixed = VbNow();
    ScopedClockOverride there(fixed_there);
    seen_fixed = VbNow();
  });
  other.join();
  EXPECT_NEAR(seen_unfixed, SystemNow(), 2 * kSecond);
  EXPECT_EQ(seen_fixed, fixed_there);
  EXPECT_EQ(VbNow(), fixed_here);
}

}  // namespace
}  // namespace tw::automation
