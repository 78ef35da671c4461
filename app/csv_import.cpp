/*
 * Turns CSV text into typed values for the import, one step at a time. ImportTables says which
 * columns each table has and their types, ParseCsvRecords cuts a file into records of raw fields
 * with their line numbers, and ConvertField turns one field into a value or into a message saying
 * why it is refused. Malformed quoting throws, while a bad field is an ordinary result, so the
 * caller can refuse a single row. Dates pass through NormalizeDate, which gives them one spelling.
 */
#include "csv_import.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "automation/vb_dates.h"

namespace tw::app {

namespace {

using enum ColumnType;

// The Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the array; NormalizeDate checks it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads 1 to `max_digits` digits at `pos`, advancing it.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t min_digits, size_t max_digits) {
  // Digits beyond max_digits are left unread, and the caller's next check trips on them: in
  // 123/1/2024 the month reads as 12 and the expected slash is a 3.
  size_t end = pos;
  while (end < text.size() && end - pos < max_digits && text[end] >= '0' && text[end] <= '9') ++end;
  // With too few digits the position stays where it was.
  if (end - pos < min_digits) return std::nullopt;
  int value = 0;
  std::from_chars(text.data() + pos, text.data() + end, value);
  pos = end;
  return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Accepts M/D/YYYY or YYYY-MM-DD, alone or followed by a time, and writes both as YYYY-MM-DD with
// an optional HH:MM:SS. For example, 3/7/2024 9:05 becomes 2024-03-07 09:05:00. Anything left
// over, or a day the calendar does not have such as 2024-02-30, gives nullopt.
std::optional<std::string> NormalizeDate(std::string_view text) {
  size_t pos = 0;
  std::optional<int> year, month, day;
  // A slash anywhere selects the month-first form, so the two forms cannot be mixed.
  if (text.find('/') != std::string_view::npos) {
    month = ReadNumber(text, pos, 1, 2);
    if (!month || !Expect(text, pos, '/') || !(day = ReadNumber(text, pos, 1, 2)) || !Expect(text, pos, '/')) {
      return std::nullopt;
    }
    year = ReadNumber(text, pos, 4, 4);
  } else {
    year = ReadNumber(text, pos, 4, 4);
    if (!year || !Expect(text, pos, '-') || !(month = ReadNumber(text, pos, 2, 2)) || !Expect(text, pos, '-')) {
      return std::nullopt;
    }
    day = ReadNumber(text, pos, 2, 2);
  }
  // The month's range is tested before DaysInMonth is called, and the order of the conditions
  // guarantees it.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  char buffer[64];  // room for any int, though the fields are at most 4 digits
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", *year, *month, *day);
  std::string result = buffer;
  // A date alone stays without a time; midnight is not added.
  if (pos == text.size()) return result;
  if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
  ++pos;
  const auto hour = ReadNumber(text, pos, 1, 2);
  // Seconds start at 0 because they may be left out, while the minute has to be read.
  std::optional<int> minute, second = 0;
  if (!hour || !Expect(text, pos, ':') || !(minute = ReadNumber(text, pos, 2, 2))) return std::nullopt;
  // Any text after the minutes must be a colon and two digits; what follows those is caught by the
  // length check below.
  if (pos < text.size() && (!Expect(text, pos, ':') || !(second = ReadNumber(text, pos, 2, 2)))) return std::nullopt;
  if (pos != text.size() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", *hour, *minute, *second);
  return result + buffer;
}

}  // namespace

// Each entry holds the name the user gives, the name of the table, and the columns with their type
// and the table they refer to, if any. References use the second name: product_id points to
// list_entries, not products. Tables that others refer to stand before those that refer to them.
// The list is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::vector<ImportTable>& ImportTables() {
  static const std::vector<ImportTable> tables = {
      {"contacts",
       "contacts",
       {{"record_id", kInteger, ""},   {"company", kText, ""},    {"contact", kText, ""},   {"title", kText, ""},
        {"address1", kText, ""},       {"address2", kText, ""},   {"address3", kText, ""},  {"city", kText, ""},
        {"state", kText, ""},          {"zip", kText, ""},        {"country", kText, ""},   {"phone", kText, ""},
        {"fax", kText, ""},            {"email", kText, ""},      {"web_site", kText, ""},  {"id_status", kText, ""},
        {"salutation", kText, ""},     {"create_date", kDate, ""}, {"edit_date", kDate, ""}}},
      {"products",
       "list_entries",
       {{"record_id", kInteger, ""},
        {"list_id", kInteger, ""},
        {"name", kText, ""},
        {"unit_price", kDouble, ""},
        {"description", kText, ""}}},
      {"sales",
       "sales",
       {{"record_id", kInteger, ""},     {"contact_id", kInteger, "contacts"}, {"product_id", kInteger, "list_entries"},
        {"create_date", kDate, ""},      {"edit_date", kDate, ""},             {"quote_date", kDate, ""},
        {"sale_date", kDate, ""},        {"probability", kInteger, ""},        {"sale_type", kText, ""},
        {"product", kText, ""},          {"units", kInteger, ""},              {"unit_price", kDouble, ""},
        {"amount", kDouble, ""},         {"close_date", kDate, ""},            {"status", kText, ""},
        {"details", kText, ""}}},
      {"notes",
       "notes",
       {{"record_id", kInteger, ""},
        {"note_date", kDate, ""},
        {"note_time", kText, ""},
        {"create_date", kDate, ""},
        {"note_type", kInteger, ""},
        {"regarding", kText, ""},
        {"attachment", kText, ""},
        {"details", kText, ""},
        {"contact_id", kInteger, "contacts"},
        {"record_manager", kText, ""}}},
      {"activities",
       "activities",
       {{"record_id", kInteger, ""},      {"activity_date", kDate, ""},  {"activity_time", kText, ""},
        {"duration", kText, ""},          {"activity_type", kInteger, ""}, {"priority", kInteger, ""},
        {"regarding", kText, ""},         {"contact_id", kInteger, "contacts"}, {"scheduled_with", kText, ""},
        {"scheduled_for", kText, ""},     {"scheduled_by", kText, ""},   {"lead_time", kText, ""},
        {"alarm", kInteger, ""},          {"timeless", kInteger, ""},    {"private", kInteger, ""},
        {"recurring", kInteger, ""},      {"recur_frequency", kText, ""}, {"recur_until", kDate, ""},
        {"create_date", kDate, ""},       {"edit_date", kDate, ""},      {"cleared", kInteger, ""},
        {"end_date", kDate, ""},          {"result", kText, ""},         {"location", kText, ""},
        {"details", kText, ""},           {"resources", kText, ""},      {"attendees", kText, ""},
        {"activity_group", kText, ""},    {"cleared_date", kDate, ""},   {"record_manager", kText, ""}}},
  };
  return tables;
}

std::vector<CsvRecord> ParseCsvRecords(std::string_view text) {
  // A UTF-8 byte order mark would otherwise become part of the first field, which then would not
  // match its column name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRecord> records;
  CsvRecord record{1, {}};
  std::string field;
  int line = 1;
  bool quoted = false, field_started = false;
  // Closes the last field and then the record. A line with nothing on it is dropped, but a line
  // holding only "" is kept as one empty field, which is why field_started is needed besides the
  // text. The next record takes the current line number, so callers must advance line first.
  auto end_record = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
    const bool blank = record.fields.size() == 1 && record.fields[0].empty() && !field_started;
    if (!blank) records.push_back(std::move(record));
    record = CsvRecord{line, {}};
    field_started = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote is tested before a closing one, since both begin with the same character.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line ends inside quotes stay in the field but still count, so later records keep their
        // true line numbers.
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"') {
      // The quote itself is not stored, and it may also open in the middle of a field: ab"c,d"
      // reads as abc,d.
      quoted = field_started = true;
    } else if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      field_started = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF is taken as one line end; otherwise each such line would count twice.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      end_record();
    } else {
      field += c;
      field_started = true;
    }
  }
  if (quoted) throw std::runtime_error("a quoted field opened on line " + std::to_string(record.line) + " never ends");
  // Handles a last line without a line end. After a final line end nothing is pending, so no extra
  // record appears.
  if (field_started || !field.empty() || !record.fields.empty()) end_record();
  return records;
}

// The result holds an ImportValue on success and a std::string with the reason on refusal. Empty
// text gives a default ImportValue for every type, so it is not refused here.
std::variant<ImportValue, std::string> ConvertField(std::string_view text, ColumnType type) {
  if (text.empty()) return ImportValue{};
  const std::string quoted = "\"" + std::string(text) + "\"";
  switch (type) {
    case kText:
      // Wrapped explicitly, because a bare std::string would be the refusal.
      return ImportValue{std::string(text)};
    case kInteger: {
      int64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // An overflowing number still has its digits consumed to the end, so it counts as whole here
      // and gets the range message below, while 12.5 stops at the dot and is refused as not whole.
      const bool whole =
          end == text.data() + text.size() && (error == std::errc() || error == std::errc::result_out_of_range);
      if (!whole) return quoted + " is not a whole number";
      // ACT! keeps its whole numbers (IDs among them) as Longs.
      if (error != std::errc() || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        return quoted + " is beyond what ACT! stores (a whole number from -2147483648 to 2147483647)";
      }
      return ImportValue{value};
    }
    case kDouble: {
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // from_chars also reads words such as inf and nan, so the result has to be finite as well.
      // Trailing text, as in 10 USD, is refused.
      if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return quoted + " is not a number";
      }
      return ImportValue{value};
    }
    case kDate:
      if (auto date = NormalizeDate(text)) {
        // The normalized date starts with a four-digit year, so the conversion cannot fail,
        // whichever form the field used.
        if (std::stoi(date->substr(0, 4)) < automation::kMinVbYear) {
          return quoted + " is before the year " + std::to_string(automation::kMinVbYear) +
                 ", the earliest date ACT! stores";
        }
        return ImportValue{*date};
      }
      return quoted + " is not a date (YYYY-MM-DD or M/D/YYYY)";
  }
  return quoted + " has no known type";
}

}  // namespace tw::app
