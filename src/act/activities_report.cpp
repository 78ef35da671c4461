// GetActivitydata: the activities of the contacts the text names, one per
// row of a new worksheet, recurring ones left out, with the type, priority
// and cleared state in words. A first walk over the contacts counts their
// activities to bound the report.
#include "act/report_skeleton.h"
#include "actions/procedures.h"

namespace tw::act {

namespace {

constexpr CodeText kActivityTypes[] = {{0, "call"}, {1, "meeting"}, {2, "todo"}};
constexpr CodeTable kActivityTypeTable = {kActivityTypes, std::nullopt};
constexpr CodeText kPriorities[] = {{0, "high"}, {1, "medium"}, {2, "low"}};
constexpr CodeTable kPriorityTable = {kPriorities, std::nullopt};
constexpr CodeText kCleared[] = {{1, "cleared"}};
constexpr CodeTable kClearedTable = {kCleared, "not-cleared"};

// From column B: company, contact, then positions 2, 5, 6, 7, 10, 21, 25
// and 29.
constexpr ColumnRule kActivityColumns[] = {
    {0, 0, "Company", CellFrom::kContactField, 25},
    {1, 1, "Contact", CellFrom::kContactField, 26},
    {2, 2, std::nullopt, CellFrom::kRecordField},
    {5, 5, std::nullopt, CellFrom::kDecodedField, 0, &kActivityTypeTable},
    {6, 6, std::nullopt, CellFrom::kDecodedField, 0, &kPriorityTable},
    {7, 7, std::nullopt, CellFrom::kRecordField},
    {10, 10, std::nullopt, CellFrom::kRecordField},
    {21, 21, std::nullopt, CellFrom::kDecodedField, 0, &kClearedTable},
    {25, 25, std::nullopt, CellFrom::kRecordField},
    {29, 29, std::nullopt, CellFrom::kRecordField},
};

constexpr ReportDefinition kActivityReport = {
    .output = ReportOutput::kNewWorksheet,
    .title = "Activity (",
    .hourglass = HourglassAt::kAfterLogin,
    .view = RecordView::kActivity,
    .row_bound = RowBound::kFirstStageTotal,
    .first_position = 0,
    .date_field = 3,
    .leave_out_recurring = true,
    .progress = ProgressText::kBeforeEachContact,
    .finishing = Finishing::kFitRowsThenColumns,
    .columns = kActivityColumns,
};

}  // namespace

std::string GetActivitydata(actions::ProcedureArguments& arguments) { return RunReport(kActivityReport, arguments); }

}  // namespace tw::act
