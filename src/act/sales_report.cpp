// GetSalesdata: the sales records of the contacts the text names, one per
// row of a new worksheet, within the report date range.
#include "act/report_skeleton.h"
#include "actions/procedures.h"

namespace tw::act {

namespace {

// From column B: the contact's company, the field at position 7, then the
// fields at positions 10 and up.
constexpr ColumnRule kSalesColumns[] = {
    {1, 1, "Company", CellFrom::kContactField, 25},
    {7, 7, std::nullopt, CellFrom::kRecordField},
    {10, kEveryHigherPosition, std::nullopt, CellFrom::kRecordField},
};

constexpr ReportDefinition kSalesReport = {
    .output = ReportOutput::kNewWorksheet,
    .title = "Sales (",
    .hourglass = HourglassAt::kStart,
    .view = RecordView::kSales,
    .row_bound = RowBound::kViewRecordCount,
    .first_position = 1,
    .date_field = 31,
    .leave_out_recurring = false,
    .progress = ProgressText::kAfterEachContact,
    .finishing = Finishing::kSelectA1,
    .columns = kSalesColumns,
};

}  // namespace

std::string GetSalesdata(actions::ProcedureArguments& arguments) { return RunReport(kSalesReport, arguments); }

}  // namespace tw::act
