// What `tagwright import` reads: the importable tables of an ACT! stand-in
// database with their column types, comma-separated records with the line
// each starts on, and the checks that turn one text field into a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw::app {

enum class ColumnType { kText, kInteger, kDouble, kDate };

struct ImportColumn {
  std::string_view name;
  ColumnType type;
  std::string_view refers_to;  // "contacts" or "list_entries": must name an imported record
};

struct ImportTable {
  std::string_view option;  // the command's option, without "--"
  std::string_view table;
  std::vector<ImportColumn> columns;
};

// In load order: a table comes after the tables its records refer to.
const std::vector<ImportTable>& ImportTables();

struct CsvRecord {
  int line;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

// RFC 4180 records: commas separate fields; a quoted field may hold commas,
// line breaks and doubled quotes. Lines end in CR LF or LF. Blank lines are
// skipped; a UTF-8 byte order mark is skipped. `text` is UTF-8, as
// tw::automation::DecodeTextFile makes it. Throws std::runtime_error for
// a quote left open at the end of the text.
std::vector<CsvRecord> ParseCsvRecords(std::string_view text);

// A checked field: NULL (empty text), an integer, a double or text (dates
// as ISO 8601 text).
using ImportValue = std::variant<std::monostate, int64_t, double, std::string>;

// The value of `text` in a column of `type`, or the reason it is refused.
// Whole numbers must fit the 32-bit Long that ACT! keeps them (IDs too) in.
// Dates are taken as YYYY-MM-DD or M/D/YYYY, optionally followed by a time
// HH:MM[:SS], from the year 100 on as ACT! stores them, and kept as ISO 8601
// ("2026-03-14 09:30:00").
std::variant<ImportValue, std::string> ConvertField(std::string_view text, ColumnType type);

}  // namespace tw::app
