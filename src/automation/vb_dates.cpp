/*
 * Converts between date serials and calendar parts, and prints serials as text. Both directions
 * pass through a whole day number and the seconds within that day: MakeDate rolls its parts into
 * total seconds and Encode packs them into a double, while Decode unpacks a double for the
 * splitting and formatting functions. Decode does the rounding to whole seconds, so these agree on
 * the day a value belongs to. Parts that land out of range raise kInvalidProcedureCall, a serial
 * out of range kOverflow.
 */
#include "automation/vb_dates.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "automation/error.h"
#include "automation/vb_conversions.h"

namespace tw::automation {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// C++ division truncates toward zero; this rounds down, which keeps FloorMod in 0..b-1 for a
// positive b. FloorDiv(-1, 12) is -1 and FloorMod(-1, 12) is 11.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
// algorithm), valid far beyond the years of dates.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March: day 306 gives (1530 + 2) / 153 = 10, which is January. The year is written
  // last because it reads *month.
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  *day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  *month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2));
}

constexpr int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
constexpr int64_t kFirstDay = DaysFromCivil(kMinVbYear, 1, 1) - kEpochDays;
constexpr int64_t kLastDay = DaysFromCivil(kMaxVbYear, 12, 31) - kEpochDays;
// Decode and MakeDate take their range from these two values, so a slip in the calendar arithmetic
// stops the build.
static_assert(kFirstDay == -657434 && kLastDay == 2958465);

constexpr int64_t SerialDay(int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day) - kEpochDays;
}

// The double of a calendar day and a time of day: the fraction counts
// forward from midnight on both sides of day 0.
double Encode(int64_t day, int64_t seconds) {
  const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
  // Below day 0 the fraction is subtracted: day -1 at 06:00 is -1.25, not -0.75.
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

struct DayAndSeconds {
  int64_t day;
  int64_t seconds;
};

DayAndSeconds Decode(double date) {
  // The lower bound lies a day under kFirstDay because that day's times run from -657434 down
  // toward -657435. NaN fails the comparisons and raises too.
  if (!(date > static_cast<double>(kFirstDay - 1) && date < static_cast<double>(kLastDay + 1))) {
    Raise(vberr::kOverflow, std::string(kRuntimeErrorSource));
  }
  const double whole = std::trunc(date);
  DayAndSeconds result{static_cast<int64_t>(whole),
                       std::llround(std::fabs(date - whole) * kSecondsPerDay)};
  // Rounding can fill the day: -1.999999 gives 86400 seconds, which is midnight of day 0. Adding
  // one holds on both sides of zero because the seconds count forward.
  if (result.seconds == kSecondsPerDay) {
    ++result.day;
    result.seconds = 0;
    if (result.day > kLastDay) Raise(vberr::kOverflow, std::string(kRuntimeErrorSource));
  }
  return result;
}

// DateSerial's window for years written with two digits.
int64_t WindowedYear(int year) {
  if (year < 0 || year > 99) return year;
  // 29 becomes 2029 and 30 becomes 1930.
  return year < 30 ? 2000 + year : 1900 + year;
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

double MakeDate(int year, int month, int day, int hour, int minute, int second) {
  // The window comes before the month roll, so year 99 with month 13 is January 2000.
  int64_t full_year = WindowedYear(year);
  const int64_t month_index = static_cast<int64_t>(month) - 1;
  full_year += FloorDiv(month_index, 12);
  const int month_of_year = static_cast<int>(FloorMod(month_index, 12)) + 1;
  // Far outside the range already: no day or time roll can bring it back.
  if (full_year < kMinVbYear - 1000000 || full_year > kMaxVbYear + 1000000) {
    Raise(vberr::kInvalidProcedureCall, std::string(kRuntimeErrorSource));
  }
  // The day is an offset from the first of the month, so day 0 of March is the last day of
  // February.
  const int64_t days = SerialDay(full_year, month_of_year, 1) + (static_cast<int64_t>(day) - 1);
  const int64_t total = days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 +
                        static_cast<int64_t>(minute) * 60 + second;
  if (total < kFirstDay * kSecondsPerDay || total >= (kLastDay + 1) * kSecondsPerDay) {
    Raise(vberr::kInvalidProcedureCall, std::string(kRuntimeErrorSource));
  }
  return Encode(FloorDiv(total, kSecondsPerDay), FloorMod(total, kSecondsPerDay));
}

DateTimeParts SplitDate(double date) {
  const DayAndSeconds decoded = Decode(date);
  DateTimeParts parts{};
  CivilFromDays(decoded.day + kEpochDays, &parts.year, &parts.month, &parts.day);
  parts.hour = static_cast<int>(decoded.seconds / 3600);
  parts.minute = static_cast<int>(decoded.seconds / 60 % 60);
  parts.second = static_cast<int>(decoded.seconds % 60);
  return parts;
}

// Decode instead of trunc makes a value just short of midnight count as the next day, as it does
// when printed.
double DatePart(double date) { return static_cast<double>(Decode(date).day); }

int SecondsOfDay(double date) { return static_cast<int>(Decode(date).seconds); }

std::string FormatShortDate(double date) {
  const DateTimeParts parts = SplitDate(date);
  // m/d/yyyy without temporaries: this runs for every date cell of a report.
  std::string text;
  text.reserve(10);
  // width is a minimum: the year 100 prints as 0100. The value must not be negative, as a minus
  // would count as a digit.
  const auto append = [&text](int value, size_t width) {
    char digits[16];
    const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    if (count < width) text.append(width - count, '0');
    text.append(digits, count);
  };
  append(parts.month, 1);
  text += '/';
  append(parts.day, 1);
  text += '/';
  append(parts.year, 4);
  return text;
}

std::string FormatLongTime(double date) {
  const DateTimeParts parts = SplitDate(date);
  // Hours 0 and 12 both show as 12, so 0.5 prints as 12:00:00 PM.
  const int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
  return std::to_string(hour12) + ":" + TwoDigits(parts.minute) + ":" + TwoDigits(parts.second) +
         (parts.hour < 12 ? " AM" : " PM");
}

std::string FormatVbDate(double date) {
  const DayAndSeconds decoded = Decode(date);
  // Tested first, so that 0 prints as 12:00:00 AM and not as 12/30/1899.
  if (decoded.day == 0) return FormatLongTime(date);
  if (decoded.seconds == 0) return FormatShortDate(date);
  return FormatShortDate(date) + " " + FormatLongTime(date);
}

}  // namespace tw::automation
