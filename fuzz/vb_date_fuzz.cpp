// Visual Basic's date text: any bytes read as CDate reads them, on a fixed
// day so the run does not depend on the clock, and printed dates read back
// to the same second.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "automation/clock.h"
#include "automation/error.h"
#include "automation/vb_dates.h"
#include "fuzz_support.h"

namespace {

using tw::automation::FormatVbDate;
using tw::automation::ParseVbDate;

// 12/17/2026 3:04:05 PM.
constexpr double kFixedNow = 46373.0 + (15 * 3600 + 4 * 60 + 5) / 86400.0;

void CheckPrintedReadsBack(double date) {
  std::string printed;
  try {
    printed = FormatVbDate(date);
  } catch (const tw::automation::AutomationError&) {
    return;  // outside the date range
  }
  const std::optional<double> read = ParseVbDate(printed);
  if (!read) tw::fuzz::PropertyBroken("a printed date does not read back");
  if (FormatVbDate(*read) != printed) tw::fuzz::PropertyBroken("a printed date reads back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tw::automation::ScopedClockOverride fixed_clock(kFixedNow);
  if (const std::optional<double> read = ParseVbDate(tw::fuzz::AsText(data, size))) {
    if (!std::isfinite(*read)) tw::fuzz::PropertyBroken("date text read as a value that is no date");
    CheckPrintedReadsBack(*read);
  }
  if (size >= sizeof(double)) {
    double date;
    std::memcpy(&date, data, sizeof date);
    CheckPrintedReadsBack(date);
  }
  return 0;
}
