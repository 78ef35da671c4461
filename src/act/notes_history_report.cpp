// GetNotesHistorydata: the notes/history items of the contacts the text
// names, one per row of a new worksheet, with the item's type in words.
#include "act/report_skeleton.h"
#include "actions/procedures.h"

namespace tw::act {

namespace {

// The blanks some texts carry are part of them, as users' sheets show them.
constexpr CodeText kHistoryTypes[] = {
    {0, "call attempt"},       {1, "call completed"},   {2, "call received"},      {3, "field change"},
    {4, "access"},             {5, "letter sent"},      {6, "meeting held "},      {7, "meeting not held"},
    {8, "to do done "},        {9, "to do not done"},   {10, "timer"},             {11, "call erased"},
    {12, "contact deleted"},   {13, "update contact"},  {14, "update activity"},   {15, "delete activity"},
    {16, " msg email sent"},   {17, " call left message"}, {50, " fax sent"},      {51, " sync sent"},
    {52, "sync received"},     {53, "replace fields log"}, {54, "to do erased"},   {55, "meeting erased"},
    {56, "error"},             {57, "closed/won sale"}, {58, "lost sale"},         {100, "note"},
    {101, "attachment"},       {102, "email"},
};
constexpr CodeTable kHistoryTypeTable = {kHistoryTypes, std::nullopt};

// From column B: company, position 2, the decoded type, position 6, and the
// contact's field 26 under the label of position 9.
constexpr ColumnRule kNotesHistoryColumns[] = {
    {1, 1, "Company", CellFrom::kContactField, 25},
    {2, 2, std::nullopt, CellFrom::kRecordField},
    {5, 5, std::nullopt, CellFrom::kDecodedField, 0, &kHistoryTypeTable},
    {6, 6, std::nullopt, CellFrom::kRecordField},
    {9, 9, std::nullopt, CellFrom::kContactField, 26},
};

constexpr ReportDefinition kNotesHistoryReport = {
    .output = ReportOutput::kNewWorksheet,
    .title = "NotesHistory (",
    .hourglass = HourglassAt::kAfterLogin,
    .view = RecordView::kNoteHistory,
    .row_bound = RowBound::kViewRecordCount,
    .first_position = 1,
    .date_field = 3,
    .leave_out_recurring = false,
    .progress = ProgressText::kAfterEachContact,
    .finishing = Finishing::kFitColumnsThenRows,
    .columns = kNotesHistoryColumns,
};

}  // namespace

std::string GetNotesHistorydata(actions::ProcedureArguments& arguments) {
  return RunReport(kNotesHistoryReport, arguments);
}

}  // namespace tw::act
