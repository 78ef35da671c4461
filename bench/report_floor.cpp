// The floor the sales reports are measured against: the shortest program
// that makes the same report from the same ACT! database file. One SQL
// query reads the rows; the workbook is written with libxlsxwriter in its
// constant-memory mode, the Word report's HTML straight to a file. Same
// cells at the same places, dates as dates, no component, no stand-in.
//
//   report_floor xlsx DATABASE OUT.xlsx
//   report_floor html DATABASE OUT.html
//
// bench/report_floor.sh runs it side by side with the command.
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Contacts in the contact view's order, each contact's sales in the Sales
// view's order; the columns the report shows, company first.
constexpr const char* kQuery =
    "SELECT c.company, s.sale_date, s.product, s.units, s.unit_price, s.amount, s.close_date, s.status, s.details "
    "FROM contacts c JOIN sales s ON s.contact_id = c.record_id ORDER BY c.record_id, s.sale_date, s.record_id";
constexpr const char* kHeaders[] = {"Company", "Sale Date", "Product", "Units", "Unit Price",
                                    "Amount",  "Close Date", "Status", "Details"};
constexpr int kColumns = 9;
constexpr bool kIsDate[kColumns] = {false, true, false, false, false, false, true, false, false};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "report_floor: %s\n", what.c_str());
  std::exit(1);
}

// Days since 1899-12-30 of an ISO date "yyyy-mm-dd".
double SerialOf(const char* iso) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(iso, "%d-%d-%d", &year, &month, &day) != 3) return 0;
  // Days from civil (proleptic Gregorian), then shifted to the 1899-12-30 epoch.
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days_since_1970 = long{era} * 146097 + doe - 719468;
  return static_cast<double>(days_since_1970 + 25569);
}

class Rows {
 public:
  explicit Rows(const char* database) {
    if (sqlite3_open_v2(database, &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("cannot open the database");
    if (sqlite3_prepare_v2(db_, kQuery, -1, &statement_, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  ~Rows() {
    sqlite3_finalize(statement_);
    sqlite3_close(db_);
  }
  bool Next() { return sqlite3_step(statement_) == SQLITE_ROW; }
  sqlite3_stmt* row() const { return statement_; }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

void WriteXlsx(const char* database, const char* out) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(out, &options);
  if (!book) Fail("cannot create the workbook");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "m/d/yyyy");
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sales (1) For link");
  for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(c + 1), kHeaders[c], nullptr);
  Rows rows(database);
  lxw_row_t r = 2;
  while (rows.Next()) {
    for (int c = 0; c < kColumns; ++c) {
      const auto column = static_cast<lxw_col_t>(c + 1);
      switch (sqlite3_column_type(rows.row(), c)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: worksheet_write_number(sheet, r, column, sqlite3_column_double(rows.row(), c), nullptr); break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.row(), c));
          if (kIsDate[c]) {
            worksheet_write_number(sheet, r, column, SerialOf(text), date);
          } else {
            worksheet_write_string(sheet, r, column, text, nullptr);
          }
        }
      }
    }
    ++r;
  }
  worksheet_activate(sheet);
  if (workbook_close(book) != LXW_NO_ERROR) Fail("cannot write the workbook");
}

void AppendEscaped(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\r':
      case '\n':
      case '\v': out += "<br>"; break;
      default: out += c;
    }
  }
}

// The cell's text as the report shows it: dates in the short US form,
// numbers with up to 15 significant digits.
void AppendText(sqlite3_stmt* row, int c, std::string& out) {
  char buffer[64];
  switch (sqlite3_column_type(row, c)) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER: std::snprintf(buffer, sizeof buffer, "%lld", sqlite3_column_int64(row, c)); break;
    case SQLITE_FLOAT: std::snprintf(buffer, sizeof buffer, "%.15g", sqlite3_column_double(row, c)); break;
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, c));
      int year = 0, month = 0, day = 0;
      if (kIsDate[c] && std::sscanf(text, "%d-%d-%d", &year, &month, &day) == 3) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", month, day, year);
        break;
      }
      AppendEscaped(text, out);
      return;
    }
  }
  out += buffer;
}

// The document the command saves: the table (record count + 1 rows, field
// count + 1 columns, the report in its first 8 columns) after an empty
// paragraph.
void WriteHtml(const char* database, const char* out, int table_rows, int table_columns, const char* title) {
  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendEscaped(title, html);
  html += "</title>\n</head>\n<body>\n<table border=\"1\">\n";
  auto empty_cells = [&](int count) {
    for (int i = 0; i < count; ++i) html += "<td></td>";
  };
  html += "<tr>";
  for (int c = 1; c < kColumns; ++c) html += std::string("<td>") + kHeaders[c] + "</td>";
  empty_cells(table_columns - (kColumns - 1));
  html += "</tr>\n";
  Rows rows(database);
  int written = 1;
  while (rows.Next()) {
    html += "<tr>";
    for (int c = 1; c < kColumns; ++c) {
      html += "<td>";
      AppendText(rows.row(), c, html);
      html += "</td>";
    }
    empty_cells(table_columns - (kColumns - 1));
    html += "</tr>\n";
    ++written;
  }
  for (; written < table_rows; ++written) {
    html += "<tr>";
    empty_cells(table_columns);
    html += "</tr>\n";
  }
  html += "</table>\n<p></p>\n</body>\n</html>\n";
  FILE* file = std::fopen(out, "wb");
  if (!file || std::fwrite(html.data(), 1, html.size(), file) != html.size() || std::fclose(file) != 0) {
    Fail("cannot write the document");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: report_floor xlsx|html DATABASE OUT [TABLE_ROWS TABLE_COLUMNS TITLE]");
  if (std::strcmp(argv[1], "xlsx") == 0) {
    WriteXlsx(argv[2], argv[3]);
  } else if (argc == 7) {
    WriteHtml(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
  } else {
    Fail("html needs TABLE_ROWS TABLE_COLUMNS TITLE");
  }
  return 0;
}
