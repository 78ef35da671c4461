// GetSalesdataWord: the sales report into a new table of the active Word
// document at the selection, cell by cell, every value as text.
#include "act/report_skeleton.h"
#include "actions/procedures.h"

namespace tw::act {

namespace {

// No company column: from column 1 the field at position 7, then the fields
// at positions 10 and up.
constexpr ColumnRule kSalesTableColumns[] = {
    {7, 7, std::nullopt, CellFrom::kRecordField},
    {10, kEveryHigherPosition, std::nullopt, CellFrom::kRecordField},
};

constexpr ReportDefinition kSalesWordReport = {
    .output = ReportOutput::kWordTable,
    .title = "",
    .hourglass = HourglassAt::kStart,
    .view = RecordView::kSales,
    .row_bound = RowBound::kViewRecordCount,
    .first_position = 1,
    .date_field = 31,
    .leave_out_recurring = false,
    .progress = ProgressText::kNone,
    .finishing = Finishing::kNone,
    .columns = kSalesTableColumns,
};

}  // namespace

std::string GetSalesdataWord(actions::ProcedureArguments& arguments) { return RunReport(kSalesWordReport, arguments); }

}  // namespace tw::act
