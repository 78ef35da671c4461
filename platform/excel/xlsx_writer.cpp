#include "platform/excel/xlsx_writer.h"

#include <xlsxwriter.h>

#include <cmath>
#include <fstream>
#include <string>

#include "automation/unicode.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"
#include "system/file_writer.h"

namespace tw::platform::excel {

using automation::Variant;
using automation::VarType;

namespace {

constexpr size_t kMaxCellCharacters = 32767;

// Excel counts days from 1/1/1900 as day 1 and keeps a 2/29/1900 that never
// was, so its serials agree with automation dates only from 3/1/1900 on.
std::optional<double> ExcelSerial(double date) {
  if (date >= 61) return date;
  if (date >= 2) return date - 1;
  return std::nullopt;
}

struct Formats {
  lxw_format* date;
  lxw_format* date_time;
};

void WriteCell(lxw_worksheet* sheet, int32_t row, int32_t column, const Variant& value, const Formats& formats) {
  auto r = static_cast<lxw_row_t>(row - 1);
  auto c = static_cast<lxw_col_t>(column - 1);
  switch (value.type()) {
    case VarType::kBoolean:
      worksheet_write_boolean(sheet, r, c, value.ToBoolean() ? 1 : 0, nullptr);
      break;
    case VarType::kInteger:
    case VarType::kLong:
    case VarType::kDouble:
      worksheet_write_number(sheet, r, c, value.ToDouble(), nullptr);
      break;
    case VarType::kDate: {
      double date = value.ToDate();
      if (auto serial = ExcelSerial(date)) {
        bool whole_day = date == std::floor(date);
        worksheet_write_number(sheet, r, c, *serial, whole_day ? formats.date : formats.date_time);
      } else {
        worksheet_write_string(sheet, r, c, DisplayText(value).c_str(), nullptr);
      }
      break;
    }
    case VarType::kString: {
      const std::string& text = value.StringRef();
      // A UTF-8 text never has more UTF-16 units than bytes.
      if (text.size() <= kMaxCellCharacters) {
        worksheet_write_string(sheet, r, c, text.c_str(), nullptr);
      } else {
        worksheet_write_string(sheet, r, c, automation::TruncateUtf16(text, kMaxCellCharacters).c_str(), nullptr);
      }
      break;
    }
    default:
      break;
  }
}

// The writer runs in its constant-memory mode, which keeps one row at a
// time and takes rows only in increasing order: column settings go first,
// then each row's options just before its cells, row by row.
void WriteSheet(lxw_worksheet* target, const Worksheet& sheet, const Formats& formats) {
  lxw_row_col_options hidden{};
  hidden.hidden = 1;
  for (const auto& [column, width] : sheet.column_widths()) {
    if (sheet.IsColumnHidden(column)) continue;
    auto c = static_cast<lxw_col_t>(column - 1);
    worksheet_set_column(target, c, c, width, nullptr);
  }
  for (int32_t column : sheet.hidden_columns()) {
    auto c = static_cast<lxw_col_t>(column - 1);
    worksheet_set_column_opt(target, c, c, sheet.ColumnWidth(column).value_or(kStandardColumnWidth), nullptr, &hidden);
  }
  auto next_hidden = sheet.hidden_rows().begin();
  const auto hidden_end = sheet.hidden_rows().end();
  auto hide_rows_up_to = [&](int32_t last) {
    for (; next_hidden != hidden_end && *next_hidden <= last; ++next_hidden) {
      worksheet_set_row_opt(target, static_cast<lxw_row_t>(*next_hidden - 1), LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
    }
  };
  sheet.cells().ForEachIn(CellRect::WholeSheet(), [&](int32_t row, int32_t column, const Variant& value) {
    hide_rows_up_to(row);
    WriteCell(target, row, column, value, formats);
  });
  hide_rows_up_to(kMaxRows);
  const CellRect& selected = sheet.selection();
  worksheet_set_selection(target, static_cast<lxw_row_t>(selected.top - 1), static_cast<lxw_col_t>(selected.left - 1),
                          static_cast<lxw_row_t>(selected.bottom - 1), static_cast<lxw_col_t>(selected.right - 1));
}

// The finished package's bytes for the file writer, a piece at a time: a
// large workbook's file is never held whole beside its cells.
class PackagePieces {
 public:
  PackagePieces(const std::filesystem::path& path, const std::string& name)
      : in_(path, std::ios::binary), name_(name), buffer_(kPieceBytes, '\0') {
    if (!in_) RaiseExcel("Microsoft Excel cannot access the file '" + name_ + "'.");
  }
  std::string_view Next() {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_.bad() || (in_.fail() && !in_.eof())) RaiseExcel("Microsoft Excel cannot access the file '" + name_ + "'.");
    return std::string_view(buffer_.data(), static_cast<size_t>(in_.gcount()));
  }

 private:
  static constexpr size_t kPieceBytes = size_t{1} << 20;
  std::ifstream in_;
  const std::string& name_;
  std::string buffer_;
};

// Writes the package at `written`, a file in a folder only this process can
// write; `name` is the saved file's name for messages.
void WritePackage(const Workbook& workbook, const std::filesystem::path& written, const std::string& name,
                  const system::PrivateFolderBeside& scratch) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const std::string scratch_folder = scratch.path().string();
  options.tmpdir = const_cast<char*>(scratch_folder.c_str());  // its own temporaries stay private too
  lxw_workbook* book = workbook_new_opt(written.c_str(), &options);
  if (!book) RaiseExcel("Microsoft Excel cannot access the file '" + name + "'.");
  Formats formats{workbook_add_format(book), workbook_add_format(book)};
  format_set_num_format(formats.date, "m/d/yyyy");
  format_set_num_format(formats.date_time, "m/d/yyyy h:mm:ss");
  auto active = workbook.active_sheet();
  for (const auto& sheet : workbook.sheets()) {
    lxw_worksheet* target = workbook_add_worksheet(book, sheet->name().c_str());
    if (!target) {
      workbook_close(book);
      RaiseExcel("Microsoft Excel cannot save the sheet '" + sheet->name() + "' to '" + name + "'.");
    }
    WriteSheet(target, *sheet, formats);
    if (sheet == active) worksheet_activate(target);
  }
  lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) {
    RaiseExcel("Microsoft Excel cannot access the file '" + name + "': " + lxw_strerror(error));
  }
}

}  // namespace

// libxlsxwriter writes to a file name of its own choosing; it gets one in a
// private folder, and the finished bytes then go to `file` through the
// atomic writer like every other saved file.
void WriteXlsx(const Workbook& workbook, const std::filesystem::path& file) {
  const std::string name = file.string();
  const system::PrivateFolderBeside scratch(file, kExcelSource);
  const std::filesystem::path written = scratch.path() / "workbook.xlsx";
  WritePackage(workbook, written, name, scratch);
  PackagePieces pieces(written, name);
  system::ReplaceFileAtomicallyInPieces(file, [&] { return pieces.Next(); }, system::DefaultFileSystem(),
                                        kExcelSource);
}

}  // namespace tw::platform::excel
