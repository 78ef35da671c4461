// The report date range: the two per-thread texts gStartDate and gEndDate
// that the Dialog leaves, and the one test every report applies to a
// record's date field.
#pragma once

#include <optional>
#include <string_view>

#include "automation/variant.h"

namespace tw {

// gStartDate holding exactly this text means "no date restriction".
inline constexpr std::string_view kAllDates = "ALL";

class DateRange {
 public:
  // The bounds as the Dialog stores them: the marker, or short-date texts.
  DateRange(std::string_view start, std::string_view end);
  // The calling thread's gStartDate and gEndDate, read once for a run.
  static DateRange Current();

  // True when a report can apply the range: the marker, or two texts that
  // read as dates. Never confirmed on the thread, cancelled, or closed
  // half-picked gives false.
  bool IsUsable() const;

  // The range test: true under the marker; otherwise true when the record's
  // date, as a calendar day, lies within both bounds, inclusive, times of day
  // ignored. A record date that is empty or no date (a number, text that is
  // no date) passes only under the marker; an unusable range passes nothing.
  bool Passes(const automation::Variant& record_date) const;

 private:
  bool all_dates_;
  std::optional<double> first_day_;
  std::optional<double> last_day_;
};

}  // namespace tw
