// Automation dates as Visual Basic keeps them: a double counting days since
// 1899-12-30, the fraction the time of day. For dates before that day the
// integer part counts back and the fraction still counts forward from
// midnight: -1.25 is 12/29/1899 6:00 AM. The calendar is the Gregorian one
// throughout, years 100 to 9999; 2/29/1900 does not exist (1900 is not a
// leap year, unlike in Excel's serial numbers). Text forms are those of
// locale 1033. All functions may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::automation {

inline constexpr int kMinVbYear = 100;
inline constexpr int kMaxVbYear = 9999;

struct DateTimeParts {
  int year, month, day, hour, minute, second;

  friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// DateSerial(year, month, day) + TimeSerial(hour, minute, second):
// - a year of 0..29 means 2000..2029 and 30..99 means 1930..1999;
// - months outside 1..12 roll into other years (month 13 is January of the
//   next year, month 0 December of the previous one);
// - days outside the month roll on from its first day (day 0 is the last
//   day of the previous month, day 32 of January is February 1);
// - hours, minutes and seconds roll likewise into other days, backwards too.
// A result outside 1/1/100 .. 12/31/9999 23:59:59 raises error 5.
double MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The calendar parts of a date, rounded to the nearest second first, so
// 23:59:59.6 is midnight of the next day. A value outside the date range
// (or NaN) raises error 6, Overflow.
DateTimeParts SplitDate(double date);

// The date with its time of day removed (after rounding to the second).
double DatePart(double date);

// The seconds since midnight, rounded (0..86399).
int SecondsOfDay(double date);

// The short date form of 1033: M/d/yyyy without leading zeros in month and
// day ("12/17/2026", "1/5/0999").
std::string FormatShortDate(double date);

// The long time form of 1033: h:mm:ss AM/PM ("3:04:05 PM", "12:00:00 AM").
std::string FormatLongTime(double date);

// CStr of a date: the time only when the date part is 12/30/1899 (day 0,
// "3:04:05 PM", and "12:00:00 AM" for 0), the date only at midnight
// ("12/17/2026"), otherwise both ("12/17/2026 3:04:05 PM").
std::string FormatVbDate(double date);

// CDate of text in 1033 (implemented in vb_date_parse.cpp). Letter case,
// blanks and commas between the pieces do not matter. A date, a time, or a
// date and a time in either order.
// Dates, with "/", "-" or "." (or blanks) between the numbers:
//   M/d/y; d/M/y when the first number cannot be a month and the second
//     can ("17/12/2026" is 12/17/2026), as CDate does;
//   yyyy/M/d (three or four digits first: "2026-12-17");
//   M/d alone takes the year of VbToday(); M/yyyy is the first of the month;
//   a month name, in full or its first three letters, in "Dec 17, 2026",
//     "December 17 2026", "17-Dec-2026", "17 December 2026", "Dec 17"
//     (this year) or "Dec 2026" (the first);
//   a weekday name in front ("Thursday, December 17, 2026") is skipped
//     without being checked against the date.
//   A year of one or two digits means 2000..2029 for 0..29 and 1930..1999
//   for 30..99; three or four digits are taken as written (100..9999).
// Times: h:mm or h:mm:ss with hours 0..23, or hours 0..12 followed by AM or
//   PM (blank optional; 12 AM is midnight); or h AM / h PM.
// A time alone gives its fraction of a day (on day 0). Dates that do not
// exist (2/30/2026, 2/29/1900) and anything else give nullopt (the caller
// raises 13, Type mismatch).
std::optional<double> ParseVbDate(std::string_view text);

}  // namespace tw::automation
