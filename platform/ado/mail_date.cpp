/*
 * Reads the date text of mail header fields into automation dates in UTC. ParseReceivedDate cuts
 * out the part after the last ";" and hands it to ParseMailDate, which splits the text into words
 * and takes them by position: day, month, year, time and an optional zone. MonthNamed, ParseTime
 * and ZoneOffsetMinutes answer nullopt for a word they cannot read, and that ends the whole parse
 * with nullopt.
 */
#include "platform/ado/mail_date.h"

#include <array>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/vb_dates.h"
#include "platform/ado/ascii_text.h"

namespace tw::platform::ado {

namespace {

bool AllDigits(std::string_view text) {
  // An empty part is not a number, which is how ParseTime rejects "10::37".
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks nothing itself: callers first make sure the text is all digits and at most four long, so
// the sum cannot overflow.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Words of the date: comments removed; blanks and commas separate.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  int comment_depth = 0;
  for (char c : text) {
    // Counts depth because comments may nest. In "10:52 +0200 (CEST)" the last part vanishes; a
    // "(" that is never closed drops the rest of the text.
    if (c == '(') ++comment_depth;
    if (comment_depth > 0) {
      if (c == ')') --comment_depth;
      continue;
    }
    if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
      if (!current.empty()) words.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before it is filled again.
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

std::optional<int> MonthNamed(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only the first three letters count, so "July" reads like "Jul".
  const std::string lower = LowerAscii(word.substr(0, 3));
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (lower == kMonths[i]) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// The zone's offset from UTC in minutes, or nullopt when `word` is no zone.
std::optional<int> ZoneOffsetMinutes(std::string_view word) {
  if (word.size() == 5 && (word[0] == '+' || word[0] == '-') && AllDigits(word.substr(1))) {
    const int hours = Number(word.substr(1, 2));
    const int minutes = Number(word.substr(3, 2));
    if (minutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-0530" gives -(5 * 60 + 30) = -330.
    return (word[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  }
  const std::string lower = LowerAscii(word);
  if (lower == "ut" || lower == "gmt" || lower == "z") return 0;
  if (lower == "edt") return -4 * 60;
  if (lower == "est" || lower == "cdt") return -5 * 60;
  if (lower == "cst" || lower == "mdt") return -6 * 60;
  if (lower == "mst" || lower == "pdt") return -7 * 60;
  if (lower == "pst") return -8 * 60;
  // An unknown word made only of letters counts as UTC; one with any other character, such as
  // "+2", makes the date unreadable.
  for (char c : lower) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  return 0;
}

// `month` must be 1 to 12, since it indexes the table. By the leap rule 2000 has a 29 February and
// 1900 has none.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<size_t>(month - 1)];
}

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

std::optional<TimeOfDay> ParseTime(std::string_view word) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t colon; (colon = word.find(':', start)) != std::string_view::npos; start = colon + 1) {
    parts.push_back(word.substr(start, colon - start));
  }
  parts.push_back(word.substr(start));
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  for (std::string_view part : parts) {
    if (!AllDigits(part) || part.size() > 2) return std::nullopt;
  }
  TimeOfDay time{Number(parts[0]), Number(parts[1]), parts.size() == 3 ? Number(parts[2]) : 0};
  // Second 60 is let through here so that the next line can lower it to 59.
  if (time.hour > 23 || time.minute > 59 || time.second > 60) return std::nullopt;
  if (time.second == 60) time.second = 59;  // a leap second
  return time;
}

}  // namespace

std::optional<double> ParseMailDate(std::string_view text) {
  std::vector<std::string> words = Words(text);
  // A leading weekday ("Tue") is skipped unchecked.
  if (!words.empty() && !AllDigits(words[0])) words.erase(words.begin());
  if (words.size() < 4) return std::nullopt;
  if (!AllDigits(words[0]) || words[0].size() > 2) return std::nullopt;
  const int day = Number(words[0]);
  const std::optional<int> month = MonthNamed(words[1]);
  if (!month || words[1].size() < 3) return std::nullopt;
  if (!AllDigits(words[2]) || words[2].size() < 2 || words[2].size() > 4) return std::nullopt;
  int year = Number(words[2]);
  // The word's length decides as well as its value: "03" gives 2003, "99" gives 1999 and "103"
  // gives 2003, while four digits stand as written.
  if (words[2].size() == 2 && year < 50) year += 2000;
  else if (words[2].size() < 4) year += 1900;
  const std::optional<TimeOfDay> time = ParseTime(words[3]);
  if (!time) return std::nullopt;
  int offset = 0;
  if (words.size() > 4) {
    const std::optional<int> zone = ZoneOffsetMinutes(words[4]);
    if (!zone) return std::nullopt;
    offset = *zone;
  }
  // The day is checked as written, before the zone shifts it, so 31 April is refused whatever its
  // zone.
  if (year < 1900 || year > 9999 || day < 1 || day > DaysInMonth(year, *month)) return std::nullopt;
  try {
    // Subtracting the offset turns local time into UTC and can leave the minute far outside 0 to
    // 59; MakeDate is relied on to carry it. For 10:52 +0200 the minute is 52 - 120 = -68, which
    // means 08:52.
    return automation::MakeDate(year, *month, day, time->hour, time->minute - offset, time->second);
  } catch (const automation::AutomationError&) {
    return std::nullopt;  // moved out of the date range by its zone
  }
}

std::optional<double> ParseReceivedDate(std::string_view received_field) {
  const size_t semicolon = received_field.rfind(';');
  // No ";" means no date, and ReceivedOf in the inbox table then tries other fields.
  if (semicolon == std::string_view::npos) return std::nullopt;
  return ParseMailDate(received_field.substr(semicolon + 1));
}

}  // namespace tw::platform::ado
