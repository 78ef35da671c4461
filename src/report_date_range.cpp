#include "report_date_range.h"

#include <cmath>

#include "automation/vb_dates.h"
#include "component_globals.h"

namespace tw {

namespace {

using automation::Variant;
using automation::VarType;

// The calendar day of a bound text, as the short-date form reads back.
std::optional<double> DayOfText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::optional<double> date = automation::ParseVbDate(text);
  if (!date) return std::nullopt;
  return automation::DatePart(*date);
}

// The calendar day of a record's date field: a date, or text that reads as
// one (IsDate); anything else is no date.
std::optional<double> DayOfRecord(const Variant& value) {
  double date = 0;
  if (value.type() == VarType::kDate) {
    date = value.ToDate();
  } else if (value.IsString()) {
    const std::optional<double> parsed = automation::ParseVbDate(value.StringRef());
    if (!parsed) return std::nullopt;
    date = *parsed;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(date)) return std::nullopt;
  return automation::DatePart(date);
}

}  // namespace

DateRange::DateRange(std::string_view start, std::string_view end)
    : all_dates_(start == kAllDates),
      first_day_(all_dates_ ? std::nullopt : DayOfText(start)),
      last_day_(all_dates_ ? std::nullopt : DayOfText(end)) {}

DateRange DateRange::Current() {
  const ComponentGlobals& globals = Globals();
  return DateRange(globals.gStartDate, globals.gEndDate);
}

bool DateRange::IsUsable() const { return all_dates_ || (first_day_ && last_day_); }

bool DateRange::Passes(const Variant& record_date) const {
  if (all_dates_) return true;
  if (!IsUsable()) return false;
  const std::optional<double> day = DayOfRecord(record_date);
  if (!day) return false;
  return *day >= *first_day_ && *day <= *last_day_;
}

}  // namespace tw
