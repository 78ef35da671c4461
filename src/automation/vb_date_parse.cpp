// CDate of text, in locale 1033: see ParseVbDate in vb_dates.h.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "automation/clock.h"
#include "automation/vb_dates.h"

namespace tw::automation {
namespace {

// One piece of date text; kind tells which of the other fields hold a value. Blanks and commas
// leave no token, so later steps see "Dec 17, 2026" as a word and two numbers.
struct Token {
  enum Kind { kNumber, kWord, kSeparator };
  Kind kind = kNumber;
  int number = 0;       // kNumber
  int digit_count = 0;  // kNumber
  std::string word;     // kWord, lower case
  char separator = 0;   // kSeparator: one of / - . :
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits text where the kind of character changes, so 5pm and 17Dec2026 need no blanks between
// their parts. A character of no known kind makes the whole text no date. Blank text yields an
// empty list, which ParseVbDate rejects.
std::optional<std::vector<Token>> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      Token token;
      token.kind = Token::kNumber;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Nine digits, at most 999999999, fit an int; a tenth could overflow the multiplication
        // below.
        if (++token.digit_count > 9) return std::nullopt;
        token.number = token.number * 10 + (text[i] - '0');
      }
      tokens.push_back(token);
    } else if (IsAsciiLetter(c)) {
      Token token;
      token.kind = Token::kWord;
      for (; i < text.size() && IsAsciiLetter(text[i]); ++i) {
        // Setting bit 0x20 lower-cases an ASCII letter and leaves a lower-case one alone, so names
        // can be compared exactly later.
        token.word += static_cast<char>(text[i] | 0x20);
      }
      tokens.push_back(token);
    } else if (c == '/' || c == '-' || c == '.' || c == ':') {
      Token token;
      token.kind = Token::kSeparator;
      token.separator = c;
      tokens.push_back(token);
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// An index past the end is simply no match, here and in the two helpers below, so FindTime can
// look ahead without checking the size first.
bool IsNumber(const std::vector<Token>& tokens, size_t i) {
  return i < tokens.size() && tokens[i].kind == Token::kNumber;
}

bool IsSeparator(const std::vector<Token>& tokens, size_t i, char separator) {
  return i < tokens.size() && tokens[i].kind == Token::kSeparator &&
         tokens[i].separator == separator;
}

// 0 for AM, 12 for PM, -1 otherwise.
int MeridiemOffset(const std::vector<Token>& tokens, size_t i) {
  if (i >= tokens.size() || tokens[i].kind != Token::kWord) return -1;
  if (tokens[i].word == "am") return 0;
  if (tokens[i].word == "pm") return 12;
  return -1;
}

// Carries three outcomes: an empty range is no time, a range with seconds is a valid time, and a
// range without seconds is something that starts like a time but is not one, which makes
// ParseVbDate reject the whole text.
struct TimeSpan {
  size_t begin = 0, end = 0;   // token range
  std::optional<int> seconds;  // set when the range is a valid time
};

// Finds "h:mm[:ss] [AM|PM]" or "h AM|PM". An empty range means no time.
TimeSpan FindTime(const std::vector<Token>& tokens) {
  TimeSpan span;
  int hour = 0, minute = 0, second = 0, meridiem = -1;
  size_t i = 0;
  while (i < tokens.size() && !(IsNumber(tokens, i) && IsSeparator(tokens, i + 1, ':'))) ++i;
  if (i < tokens.size()) {
    span.begin = i;
    // A started time that does not go on is malformed: no seconds.
    if (!IsNumber(tokens, i + 2)) return {i, tokens.size(), std::nullopt};
    hour = tokens[i].number;
    minute = tokens[i + 2].number;
    span.end = i + 3;
    if (IsSeparator(tokens, span.end, ':')) {
      if (!IsNumber(tokens, span.end + 1)) return {i, tokens.size(), std::nullopt};
      second = tokens[span.end + 1].number;
      span.end += 2;
    }
  } else {
    // Without a colon, a number counts as an hour only right before AM or PM; other numbers are
    // left for the date. In "Dec 17 2026 6 PM" the range covers the last two tokens.
    for (i = 0; i + 1 < tokens.size(); ++i) {
      if (IsNumber(tokens, i) && MeridiemOffset(tokens, i + 1) >= 0) break;
    }
    if (i + 1 >= tokens.size()) return span;
    span.begin = i;
    span.end = i + 1;
    hour = tokens[i].number;
  }
  // In both forms span.end is now just past the last number and may equal tokens.size(), for which
  // MeridiemOffset gives -1.
  meridiem = MeridiemOffset(tokens, span.end);
  if (meridiem >= 0) ++span.end;
  if (minute > 59 || second > 59) return span;
  if (meridiem >= 0) {
    if (hour > 12) return span;
    // The remainder maps 12 to 0 before the offset is added: 12 AM is hour 0, 12 PM is 12 and 6 PM
    // is 18.
    hour = hour % 12 + meridiem;
  } else if (hour > 23) {
    return span;
  }
  span.seconds = hour * 3600 + minute * 60 + second;
  return span;
}

// 1..12 for a month's full name or its first three letters, else 0.
int MonthNumber(const std::string& word) {
  static constexpr const char* kMonths[] = {"january",   "february", "march",    "april",
                                            "may",       "june",     "july",     "august",
                                            "september", "october",  "november", "december"};
  for (int m = 0; m < 12; ++m) {
    const std::string_view name = kMonths[m];
    // The length test keeps other prefixes out: "dec" and "december" match, "sept" does not.
    if (word == name || (word.size() == 3 && name.substr(0, 3) == word)) return m + 1;
  }
  return 0;
}

bool IsWeekdayName(const std::string& word) {
  static constexpr const char* kDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                          "thursday", "friday", "saturday"};
  for (const std::string_view name : kDays) {
    if (word == name || (word.size() == 3 && name.substr(0, 3) == word)) return true;
  }
  return false;
}

// A part of the date before its role is known. digit_count is 0 for a month name; for a number it
// includes leading zeros, which value loses, so 05 and 0005 stay distinct as years.
struct DateComponent {
  bool is_month_name;
  int value;
  int digit_count;
};

// Numbers and month names separated by at most one of / - . each.
std::optional<std::vector<DateComponent>> DateComponents(const std::vector<Token>& tokens) {
  std::vector<DateComponent> components;
  size_t i = 0;
  // A leading weekday is dropped without being compared with the date. Anywhere else it fails the
  // month look-up and rejects the text.
  if (i < tokens.size() && tokens[i].kind == Token::kWord && IsWeekdayName(tokens[i].word)) ++i;
  bool separator_allowed = false;
  for (; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == Token::kSeparator) {
      // separator_allowed is true only right after a component, so a leading or doubled separator
      // fails here, as does a colon left over once the time was cut out.
      if (!separator_allowed || token.separator == ':') return std::nullopt;
      separator_allowed = false;
      continue;
    }
    if (token.kind == Token::kNumber) {
      components.push_back({false, token.number, token.digit_count});
    } else {
      const int month = MonthNumber(token.word);
      if (month == 0) return std::nullopt;
      components.push_back({true, month, 0});
    }
    separator_allowed = true;
  }
  if (!components.empty() && !separator_allowed) return std::nullopt;  // trailing separator
  return components;
}

// Tells 12/2026 from 12/17 by three or more digits or a value no day can have. So 12/32 is the
// first of December 1932, the 32 being windowed by MakeDate.
bool LooksLikeYear(const DateComponent& c) { return c.digit_count >= 3 || c.value > 31; }

struct CalendarDay {
  int year;  // as written: one or two digits are windowed by MakeDate
  int month;
  int day;
  int year_digit_count;
};

// Which component is the year, the month and the day.
std::optional<CalendarDay> AssignDate(const std::vector<DateComponent>& c) {
  // The digit count of 4 keeps ResolveDate from treating the current year as a short one.
  const auto this_year = [] { return CalendarDay{SplitDate(VbToday()).year, 0, 0, 4}; };
  const auto year_of = [](const DateComponent& component) {
    return CalendarDay{component.value, 0, 0, component.digit_count};
  };
  const size_t names = static_cast<size_t>(std::count_if(
      c.begin(), c.end(), [](const DateComponent& component) { return component.is_month_name; }));
  // The branches below rely on there being at most one name: when c[0] is a month name, c[1] and
  // c[2] are known to be numbers.
  if (names > 1 || c.empty() || c.size() > 3) return std::nullopt;

  CalendarDay date{};
  if (c.size() == 3 && names == 0) {
    // A first number of three or more digits means year, month, day, and no swap is tried.
    if (c[0].digit_count >= 3) {
      date = year_of(c[0]);
      date.month = c[1].value;
      date.day = c[2].value;
    } else {
      date = year_of(c[2]);
      date.month = c[0].value;
      date.day = c[1].value;
      // Day first is taken when the first number cannot be a month, so 17/12/2026 is December 17.
      // 13/14/2026 keeps month 13, which ResolveDate rejects.
      if (date.month > 12 && date.day <= 12) std::swap(date.month, date.day);
    }
  } else if (c.size() == 3 && c[0].is_month_name) {
    date = year_of(c[2]);
    date.month = c[0].value;
    date.day = c[1].value;
  } else if (c.size() == 3 && c[1].is_month_name) {
    date = year_of(c[2]);
    date.month = c[1].value;
    date.day = c[0].value;
  } else if (c.size() == 2 && !c[1].is_month_name) {
    // "12/17", "Dec 17": this year; "12/2026", "Dec 2026": the first day.
    if (LooksLikeYear(c[1])) {
      date = year_of(c[1]);
      date.day = 1;
    } else {
      date = this_year();
      date.day = c[1].value;
    }
    date.month = c[0].value;
    if (!c[0].is_month_name && date.month > 12 && date.day <= 12) std::swap(date.month, date.day);
  } else if (c.size() == 2 && !c[0].is_month_name) {
    date = this_year();
    date.day = c[0].value;
    date.month = c[1].value;
  } else {
    // Reached by a single component, and by three of which the last is the month name.
    return std::nullopt;
  }
  return date;
}

// The date of the components at the given second of the day, or nullopt
// when that date does not exist.
std::optional<double> ResolveDate(const std::vector<DateComponent>& components, int seconds) {
  const std::optional<CalendarDay> date = AssignDate(components);
  if (!date) return std::nullopt;
  // A short year is below kMinVbYear as written, so the range check passes over it and MakeDate
  // windows it. 0026 has four digits and is rejected here; passed on, it would become 2026.
  // Checking the range first also keeps MakeDate from raising where a parse should give nullopt.
  const bool windowed = date->year_digit_count <= 2;
  if ((!windowed && (date->year < kMinVbYear || date->year > kMaxVbYear)) || date->month < 1 ||
      date->month > 12 || date->day < 1 || date->day > 31) {
    return std::nullopt;
  }
  const double value =
      MakeDate(date->year, date->month, date->day, seconds / 3600, seconds / 60 % 60, seconds % 60);
  // MakeDate rolls a day past the month's end into the next month.
  if (SplitDate(value).day != date->day) return std::nullopt;
  return value;
}

}  // namespace

// Cuts the time out of the tokens, then reads what is left as a date. "Dec 17, 2026 6 PM" gives
// 64800 seconds and the components 12, 17 and 2026, so the result is 46373.75.
std::optional<double> ParseVbDate(std::string_view text) {
  std::optional<std::vector<Token>> tokens = Tokenize(text);
  if (!tokens || tokens->empty()) return std::nullopt;
  const TimeSpan time = FindTime(*tokens);
  const bool has_time = time.end > time.begin;
  if (has_time && !time.seconds) return std::nullopt;
  // The time must open or close the text. Cutting it from the middle would join date parts that
  // did not stand together, as in "Dec 17 10:30 2026".
  if (has_time && time.begin != 0 && time.end != tokens->size()) return std::nullopt;
  // Has to come before DateComponents, which accepts neither a colon nor AM or PM.
  if (has_time) tokens->erase(tokens->begin() + time.begin, tokens->begin() + time.end);

  const std::optional<std::vector<DateComponent>> components = DateComponents(*tokens);
  if (!components) return std::nullopt;
  // A time alone is a fraction of day 0: 6 PM is 64800 / 86400 = 0.75. A weekday beside it is
  // ignored, but a weekday on its own is no date.
  if (components->empty()) {
    if (!has_time) return std::nullopt;
    return static_cast<double>(*time.seconds) / 86400;
  }
  return ResolveDate(*components, has_time ? *time.seconds : 0);
}

}  // namespace tw::automation
