// Comma-separated text as Excel reads and writes it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/cell_store.h"

namespace tw::platform::excel {

// Records of fields. Fields are separated by commas; a field in double
// quotes may hold commas, line breaks and doubled quotes (""). Lines end in
// CR LF, LF or CR; a final line break ends the last record rather than
// starting an empty one; blank lines are records with one empty field. A
// UTF-8 byte order mark is skipped.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// The cells from A1 to the last row and column holding a value, one line
// per row ending in CR LF, every row as wide as the widest; values as
// DisplayText gives them, quoted when they hold a comma, a quote or a line
// break. Empty text for an empty sheet.
std::string FormatCsv(const CellStore& cells);

// Replaces `file` with FormatCsv, atomically: a failed write leaves the
// previous file whole. Raises 75 naming the file and the reason.
void WriteCsvFile(const CellStore& cells, const std::filesystem::path& file);

}  // namespace tw::platform::excel
