/*
 * Turns CSV text into records and a sheet's cells into CSV text. ParseCsv walks the text once,
 * byte by byte, with `quoted` saying whether commas and line breaks are data. FormatCsv renders
 * each cell with DisplayText and lets AppendField quote it where needed; WriteCsvFile hands over
 * the finished text in one piece.
 */
#include "platform/excel/csv.h"

#include "platform/excel/cell_values.h"
#include "platform/file_output.h"

namespace tw::platform::excel {

std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool in_record = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    in_record = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      in_record = false;
    } else {
      field += c;
    }
  }
  // Text without a final line break still has a record to finish: "a," gives two fields, the
  // second empty. After a line break in_record is false, so nothing is added.
  if (in_record || quoted) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

namespace {

// A value that starts with a byte order mark is quoted too: bare at the start
// of the text, a reader would take the mark for the file's own and drop it.
void AppendField(std::string& out, const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos && !value.starts_with("\xEF\xBB\xBF")) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string FormatCsv(const CellStore& cells) {
  auto bounds = cells.Bounds();
  if (!bounds) return {};
  std::string out;
  // Starts at A1 wherever the first value is: a lone x in B2 gives the lines "," and ",x".
  for (int32_t row = 1; row <= bounds->bottom; ++row) {
    for (int32_t column = 1; column <= bounds->right; ++column) {
      if (column > 1) out += ',';
      AppendField(out, DisplayText(cells.Get(row, column)));
    }
    out += "\r\n";
  }
  return out;
}

void WriteCsvFile(const CellStore& cells, const std::filesystem::path& file) {
  ReplaceFileAtomically(file, FormatCsv(cells), "Microsoft Excel");
}

}  // namespace tw::platform::excel
