// The flow the four reports share: open the ACT! database, validate the
// user, select the contacts the text names, walk each contact's records of
// one view, keep those inside the date range, and lay them out one record
// per row under a header row by the report's column plan. Each report is a
// ReportDefinition: data, not a copy of the flow.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "actions/procedure_arguments.h"
#include "automation/variant.h"

namespace tw::act {

struct CodeText {
  int32_t code;
  std::string_view text;
};

// A fixed table that turns a record's numeric code into words.
struct CodeTable {
  std::span<const CodeText> codes;
  // The text of a value that matches no code; nullopt leaves the cell empty.
  std::optional<std::string_view> otherwise;

  // The first code equal to `value` as Visual Basic's "=" compares a value
  // with a number (Empty is 0, Null and text that is no number equal none);
  // Empty when nothing matches and there is no `otherwise`.
  automation::Variant Decode(const automation::Variant& value) const;
};

enum class CellFrom {
  kContactField,  // the current contact's field `contact_field`
  kRecordField,   // the record's field at the position
  kDecodedField,  // the record's field at the position, through `codes`
};

// Up to the record view's field count, whatever it is.
inline constexpr int32_t kEveryHigherPosition = std::numeric_limits<int32_t>::max();

// One entry of a column plan: the positions of the record view it covers
// (one, or from `first_position` on) and what their columns show. Positions
// no entry covers make no column.
struct ColumnRule {
  int32_t first_position;
  int32_t last_position;
  // The header cell's text; nullopt shows the label of the field there.
  std::optional<std::string_view> header;
  CellFrom data;
  int16_t contact_field = 0;
  const CodeTable* codes = nullptr;
};

enum class ReportOutput { kNewWorksheet, kWordTable };
enum class HourglassAt { kStart, kAfterLogin };
enum class RecordView { kSales, kNoteHistory, kActivity };

enum class RowBound {
  kViewRecordCount,     // the record view's count after the lookup
  kFirstStageTotal,     // a first walk adds up each contact's scoped count
};

enum class ProgressText {
  kNone,                // and no yields
  kAfterEachContact,    // "Working <rows in use> of <contacts>"
  kBeforeEachContact,   // "Working ...Stage 2/2 Checking <n> of <contacts>"
};

enum class Finishing {
  kNone,
  kSelectA1,
  kFitColumnsThenRows,  // select Cells, fit columns, fit rows, select A1
  kFitRowsThenColumns,  // select Cells, fit rows, fit columns, select A1
};

struct ReportDefinition {
  ReportOutput output;
  std::string_view title;  // the sheet name's beginning, e.g. "Sales ("
  HourglassAt hourglass;
  RecordView view;
  RowBound row_bound;
  int32_t first_position;
  int16_t date_field;       // of the record view, for the range test
  bool leave_out_recurring;  // the extra filter of the activities
  ProgressText progress;
  Finishing finishing;
  std::span<const ColumnRule> columns;  // in position order, not overlapping
};

// Runs one report with the common parameter list (only oex, text and dbName
// are read) and returns the empty string. While the thread has no date
// range to apply it first shows the Dialog; a cancelled Dialog ends the
// report with no output. A failed login shows "Failed user validation
// process!!!" and leaves a worksheet report's new sheet empty; a database
// that is not open leaves the sheet (or the inserted table) empty. A
// worksheet report with more rows than the sheet holds raises 9 before
// writing a cell. Other errors of ACT!, Excel or Word pass unchanged.
std::string RunReport(const ReportDefinition& report, actions::ProcedureArguments& arguments);

}  // namespace tw::act
