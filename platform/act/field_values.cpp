/*
 * Converts values between what SQLite stores and the Variants that callers see. Reading goes
 * through ReadColumn; writing goes through ConvertForField, which checks and converts, and then
 * BindField, which picks the SQLite type. Dates travel as ISO text, written by IsoDate and read
 * back by ParseIsoDate. RecordIdFrom and DescribeValue serve the callers' IDs and error messages.
 */
#include "platform/act/field_values.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "automation/error.h"
#include "automation/vb_dates.h"

namespace tw::platform::act {

using automation::Variant;
using automation::VarType;

namespace {

// Reads `count` digits at `at`, or -1.
int Digits(std::string_view text, size_t at, size_t count) {
  // Text that is too short gives -1 like a wrong character, so callers may ask for digits past the
  // end.
  if (text.size() < at + count) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Expects a month from 1 to 12, because it indexes kDays directly; ParseIsoDate checks the month
  // before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string IsoDate(double serial) {
  const automation::DateTimeParts parts = automation::SplitDate(serial);
  char text[32];
  if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                  parts.hour, parts.minute, parts.second);
  }
  return text;
}

std::optional<double> ParseIsoDate(std::string_view text) {
  // A successful day at offset 8 proves there are at least 10 characters, so the tests of text[4]
  // and text[7], which come last in the condition, stay inside the text.
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // 2/30 is no date (MakeDate would roll it into March).
  if (year < automation::kMinVbYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  int hour = 0, minute = 0, second = 0;
  // Accepts exactly 16 characters ("2026-03-14 09:30") or 19 ("2026-03-14 09:30:00"). A length of
  // 17 or 18 fails because Digits finds no two digits at offset 17, and a longer text fails the
  // size test.
  if (text.size() > 10) {
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    hour = Digits(text, 11, 2);
    minute = Digits(text, 14, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || text.size() < 16 || text[13] != ':') {
      return std::nullopt;
    }
    if (text.size() > 16) {
      second = Digits(text, 17, 2);
      if (text[16] != ':' || second < 0 || second > 59 || text.size() != 19) return std::nullopt;
    }
  }
  return automation::MakeDate(year, month, day, hour, minute, second);
}

Variant IntegerValue(int64_t value) {
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
    return Variant(static_cast<int32_t>(value));
  }
  // 2147483647 still comes out as a Long, while 2147483648 becomes a Double.
  return Variant(static_cast<double>(value));
}

std::string DescribeValue(const Variant& value) {
  // These kinds are named by type and never reach ToString, so a message can be built for them
  // too.
  if (value.IsObject() || value.IsArray() || value.IsNull() || value.IsMissing()) {
    return std::string(automation::TypeNameOf(value.type()));
  }
  return value.ToString();
}

std::optional<int64_t> RecordIdFrom(const Variant& value) {
  if (value.IsString()) {
    std::string_view text = value.StringRef();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int64_t id = 0;
    // from_chars stops at the first character that does not fit, so `end` must be checked: " 12 "
    // gives 12, but "12a" and "12.0" name no record. Numbers too large for int64_t come back as an
    // error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return id;
  }
  if (!value.IsNumeric() || value.type() == automation::VarType::kBoolean || value.type() == automation::VarType::kDate) {
    return std::nullopt;
  }
  const double number = value.ToDouble();
  // 12.0 passes and 12.5 does not. NaN fails the first test and infinity the second; the limit
  // lies just below 2^53, up to which a double holds every whole number exactly, so the cast below
  // is exact.
  if (number != std::floor(number) || std::fabs(number) > 9.0e15) return std::nullopt;
  return static_cast<int64_t>(number);
}

Variant ReadColumn(const Statement& statement, int column, FieldType type) {
  switch (statement.ColumnType(column)) {
    case SQLITE_NULL: return Variant();
    case SQLITE_INTEGER: return IntegerValue(statement.Int(column));
    case SQLITE_FLOAT: return Variant(statement.Double(column));
    default: {
      const std::string_view text = statement.Text(column);
      // The field type matters only for stored text: a number in a date field is handed out as a
      // number, and text that reads as no date is handed out unchanged.
      if (type == FieldType::kDate) {
        if (auto date = ParseIsoDate(text)) return Variant::Date(*date);
        if (auto date = automation::ParseVbDate(text)) return Variant::Date(*date);
      }
      return Variant(text);
    }
  }
}

std::optional<std::string> ConvertForField(const Variant& value, FieldType type, Variant& converted) {
  // nullopt means success here, with `converted` set to Empty; on the paths that return a reason,
  // `converted` is left as it was.
  if (value.IsEmpty() || value.IsNull() || value.IsMissing()) {
    converted = Variant();
    return std::nullopt;
  }
  if (value.IsObject() || value.IsArray()) return "an object or array cannot be stored in a field";
  try {
    switch (type) {
      case FieldType::kText: converted = Variant(value.ToString()); break;
      case FieldType::kInteger: converted = Variant(value.ToLong()); break;
      case FieldType::kDouble: converted = Variant(value.ToDouble()); break;
      case FieldType::kDate:
        // ISO text is tried first; other strings, and values that are not strings, go to ToDate,
        // whose AutomationError becomes the returned reason.
        if (value.IsString()) {
          if (auto date = ParseIsoDate(value.StringRef())) {
            converted = Variant::Date(*date);
            break;
          }
        }
        converted = Variant::Date(value.ToDate());
        break;
    }
  } catch (const automation::AutomationError& error) {
    const char* wanted = type == FieldType::kDate ? "a date" : type == FieldType::kText ? "text" : "a number";
    return "\"" + DescribeValue(value) + "\" is not " + wanted + " (" + error.description() + ")";
  }
  return std::nullopt;
}

void BindField(Statement& statement, int index, const Variant& value) {
  switch (value.type()) {
    case VarType::kEmpty:
    case VarType::kNull: statement.BindNull(index); break;
    case VarType::kLong: statement.Bind(index, static_cast<int64_t>(value.ToLong())); break;
    case VarType::kDouble: statement.Bind(index, value.ToDouble()); break;
    case VarType::kDate: statement.Bind(index, IsoDate(value.ToDate())); break;
    // Whatever has no case above is stored as text, which is why ConvertForField turns numbers
    // into Long or Double first.
    default: statement.Bind(index, value.ToString()); break;
  }
}

}  // namespace tw::platform::act
