/*
 * Runs a report from its definition, a fixed sequence of steps whose choices are read from data.
 * RunReport makes sure a date range exists, then a ReportRun logs in, narrows the contacts,
 * prepares a block or a Word table, and writes the header and the listed records through the same
 * column plan. The row counter ties the steps together: the header and each record advance it, and
 * at the end it gives the height of the range the block is assigned to. The output must be
 * prepared before the header, and the block assigned before columns and rows are fitted.
 */
#include "act/report_skeleton.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "act/act_fields.h"
#include "act/act_login.h"
#include "forms/date_range_dialog.h"
#include "act/report_output.h"
#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/unicode.h"
#include "automation/vb_conversions.h"
#include "outside/act.h"
#include "outside/excel.h"
#include "outside/word.h"
#include "report_date_range.h"

namespace tw::act {

namespace {

using automation::MousePointer;
using automation::Variant;
using automation::VarType;
using outside::ActRecordSet;

// Excel refuses sheet names longer than 31 characters, so this length stays within its limit.
constexpr size_t kSheetNameLength = 30;
constexpr int32_t kWordDefaultTableBehavior = 1;
constexpr int32_t kWordFixedColumnWidths = 0;

// The built-in terms stand for every contact: no lookup is made for them.
bool NamesEveryContact(const std::string& key) { return key == "link" || key == "korvane"; }

ActRecordSet RecordViewOf(const outside::ActDatabase& database, RecordView view) {
  switch (view) {
    case RecordView::kSales: return database.Sales();
    case RecordView::kNoteHistory: return database.NoteHistory();
    case RecordView::kActivity: return database.Activity();
  }
  // Reached only by a value outside the three enumerators.
  return database.Sales();
}

// The field identifier at each position, asked of ACT! once per run: the
// catalogue does not change while a report reads it.
class FieldIds {
 public:
  // Keeps a reference, so the view must outlive this object; WalkViews declares the view first.
  explicit FieldIds(const ActRecordSet& view) : view_(view) {}
  Variant At(int32_t position) {
    const auto index = static_cast<size_t>(position);
    if (index >= ids_.size()) ids_.resize(index + 1);
    // An Empty slot means the position has not been asked yet. Positions index the vector
    // directly, so asking for 10 first makes 11 slots and fills only the last.
    if (ids_[index].IsEmpty()) {
      // The call gets a local Variant, so whatever it does to its argument cannot change the
      // loop's position.
      Variant by_reference(position);
      ids_[index] = view_.FieldIdAt(by_reference);
    }
    return ids_[index];
  }

 private:
  const ActRecordSet& view_;
  std::vector<Variant> ids_;
};

// One run of a report: the objects and counters the flow holds.
class ReportRun {
 public:
  // The date range is taken here, once, so it must already be set when the object is made, and the
  // whole run tests against the same range.
  ReportRun(const ReportDefinition& report, actions::ProcedureArguments& arguments)
      : report_(report), arguments_(arguments), ui_(automation::Apartment::Current().ui()),
        range_(DateRange::Current()) {}

  void Run() {
    if (report_.hourglass == HourglassAt::kStart) ui_.SetMousePointer(MousePointer::kHourglass);
    const std::string text = arguments_.text.ToString();
    if (worksheet()) {
      excel_ = outside::ExcelApplication(arguments_.oex.ToObject());
      // The sheet is added before the login, so it is already in the workbook if the login fails.
      AddNamedSheet(text);
    } else {
      word_ = outside::WordApplication(arguments_.oex.ToObject());
    }
    std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments_.dbName);
    if (!database) {
      ui_.SetMousePointer(MousePointer::kDefault);
      return;
    }
    if (report_.hourglass == HourglassAt::kAfterLogin) ui_.SetMousePointer(MousePointer::kHourglass);
    if (WalkViews(*database, text)) {
      database->Close();
      Finish();
    }
    // Releases the database on both paths, also when WalkViews returned false and Close was
    // skipped.
    database.reset();
    ui_.SetMousePointer(MousePointer::kDefault);
    if (worksheet()) {
      excel_.SetStatusBar("Ready");
      ui_.DoEvents();
    }
  }

 private:
  bool worksheet() const { return report_.output == ReportOutput::kNewWorksheet; }

  void AddNamedSheet(const std::string& text) {
    const outside::ExcelWorksheet sheet = excel_.ActiveWorkbook().AddSheet();
    sheet.Activate();
    const int16_t index = sheet.Index();
    // The index stands before the text so that cutting the name cannot remove it. With title
    // "Sales (", index 4 and text "Acme" the name is "Sales (4) For Acme"; that prefix takes 14
    // units and leaves 16 for the text.
    const std::string name = std::string(report_.title) + std::to_string(index) + ") For " + text;
    sheet.SetName(automation::TruncateUtf16(name, kSheetNameLength));
  }

  // Takes the views, selects the contacts and lists their records; false
  // when the database turned out not to be open. The views are released
  // on return, before the database is closed.
  bool WalkViews(const outside::ActDatabase& database, const std::string& text) {
    const ActRecordSet records = RecordViewOf(database, report_.view);
    const ActRecordSet contacts = database.Contact();
    Variant key(automation::LowercaseSimple(text));
    // The key is lower-cased before the test, so "LINK" also stands for every contact. Without a
    // lookup the contact set stays as the database gave it.
    if (!NamesEveryContact(key.StringRef())) contacts.Lookup(kCompanyField, key, kLookupBeginsWith);
    FieldIds field_ids(records);
    PrepareOutput(records, contacts);
    if (!database.IsOpen()) return false;
    WriteHeader(records, field_ids);
    WalkContacts(records, contacts, field_ids);
    if (block_) {
      // After the header and 3 records row_ is 5, which is also the number of rows in use, as
      // index 0 counts too. The range starts at A1, so the header lands in sheet row 2 and the
      // first planned column in B. The array is one column wider than the range, and Excel leaves
      // that last column out.
      const outside::ExcelRange block_range = excel_.ActiveSheet().Range("A1:A2").Resize(row_, block_field_count_ + 1);
      block_range.SetValue(block_->TakeArray(row_));
    }
    return true;
  }

  void PrepareOutput(const ActRecordSet& records, const ActRecordSet& contacts) {
    if (!worksheet()) {
      // The table gets its size before any record is tested: one row per record of the view and
      // one for the header. Records that are then not listed leave blank rows at its end.
      const int32_t rows = records.RecordCount() + 1;
      const int32_t columns = records.FieldCount() + 1;
      const outside::WordRange at = word_.SelectionRange();
      cells_ = std::make_unique<WordTableCells>(
          word_.ActiveDocument().AddTable(at, rows, columns, kWordDefaultTableBehavior, kWordFixedColumnWidths));
      return;
    }
    const int32_t row_bound = report_.row_bound == RowBound::kViewRecordCount ? records.RecordCount()
                                                                              : CountInFirstStage(records, contacts);
    block_field_count_ = records.FieldCount();
    const int32_t sheet_rows = excel_.ActiveSheet().RowCount();
    auto block = std::make_unique<ReportBlock>(row_bound, block_field_count_, sheet_rows);
    // The plain pointer must be taken before the move gives ownership to cells_. It stays null for
    // a Word report, which is how WalkViews knows there is no block to assign.
    block_ = block.get();
    cells_ = std::move(block);
    if (report_.row_bound == RowBound::kFirstStageTotal) records.ClearContactScope();
  }

  // The first stage: every selected contact's scoped record count, added up.
  int32_t CountInFirstStage(const ActRecordSet& records, const ActRecordSet& contacts) {
    int64_t total = 0;
    contacts.MoveFirst();
    while (!contacts.IsEOF()) {
      ScopeToContact(records, contacts);
      total += records.RecordCount();
      ShowProgress("Working ...Stage 1/2 Checking " + std::to_string(contacts.Position()) + " of " +
                   std::to_string(contacts.RecordCount()));
      contacts.MoveNext();
      records.ClearContactScope();
    }
    if (total > std::numeric_limits<int32_t>::max()) automation::Raise(automation::vberr::kOverflow, "Tagwright");
    return static_cast<int32_t>(total);
  }

  // Uses the same column walk as the records, which keeps each heading above its data. A fixed
  // heading is used without asking ACT! for a label.
  void WriteHeader(const ActRecordSet& records, FieldIds& field_ids) {
    ForEachPlannedColumn(records.FieldCount(), [&](const ColumnRule& rule, int32_t position) {
      return rule.header ? Variant(*rule.header) : Variant(records.FieldLabel(field_ids.At(position)));
    });
  }

  void WalkContacts(const ActRecordSet& records, const ActRecordSet& contacts, FieldIds& field_ids) {
    const bool two_stages = report_.row_bound == RowBound::kFirstStageTotal;
    contacts.MoveFirst();
    while (!contacts.IsEOF()) {
      // The record view follows the current contact, so the scope must be set before MoveFirst; a
      // contact with no records in scope adds no row.
      ScopeToContact(records, contacts);
      if (report_.progress == ProgressText::kBeforeEachContact) {
        ShowProgress("Working ...Stage 2/2 Checking " + std::to_string(contacts.Position()) + " of " +
                     std::to_string(contacts.RecordCount()));
      }
      records.MoveFirst();
      while (!records.IsEOF()) {
        if (Listed(records)) WriteRecord(records, contacts, field_ids);
        records.MoveNext();
      }
      if (report_.progress == ProgressText::kAfterEachContact) {
        ShowProgress("Working " + std::to_string(row_) + " of " + std::to_string(contacts.RecordCount()));
      }
      contacts.MoveNext();
      if (two_stages) records.ClearContactScope();
    }
  }

  bool Listed(const ActRecordSet& records) const {
    // The date test comes first, so ACT! is asked about recurrence only for records in range, and
    // only when the report leaves recurring ones out.
    if (!range_.Passes(records.Data(report_.date_field))) return false;
    return !report_.leave_out_recurring || !records.IsRecurring();
  }

  void WriteRecord(const ActRecordSet& records, const ActRecordSet& contacts, FieldIds& field_ids) {
    ForEachPlannedColumn(records.FieldCount(), [&](const ColumnRule& rule, int32_t position) {
      // A contact cell repeats the current contact's value on each of its records and ignores the
      // position. A rule that decodes must have its codes set, as the pointer is followed
      // unchecked.
      switch (rule.data) {
        case CellFrom::kContactField: return contacts.Data(rule.contact_field);
        case CellFrom::kRecordField: return records.Data(field_ids.At(position).ToInteger());
        case CellFrom::kDecodedField: return rule.codes->Decode(records.Data(field_ids.At(position).ToInteger()));
      }
      return Variant();
    });
  }

  // Writes one row: a cell for each position from the first to
  // `field_count` that the plan covers, then moves to the next row.
  template <class CellOf>
  void ForEachPlannedColumn(int32_t field_count, CellOf&& cell_of) {
    // Columns are packed: skipped positions leave no gap. A plan of positions 1, 7 and 10 upward
    // over 12 fields puts positions 1, 7, 10, 11 and 12 in columns 1 to 5. With only 5 fields the
    // rule for 7 has its last position below its first and writes nothing.
    int32_t column = 1;
    for (const ColumnRule& rule : report_.columns) {
      const int32_t first = std::max(rule.first_position, report_.first_position);
      const int32_t last = std::min(rule.last_position, field_count);
      for (int32_t position = first; position <= last; ++position) cells_->Write(row_, column++, cell_of(rule, position));
    }
    ++row_;
  }

  static void ScopeToContact(const ActRecordSet& records, const ActRecordSet& contacts) {
    Variant contact_id(contacts.Data(kUniqueIdField).ToString());
    records.SetContactScope(contact_id);
  }

  void ShowProgress(const std::string& text) {
    if (!worksheet()) return;
    excel_.SetStatusBar(text);
    ui_.DoEvents();
  }

  // Runs after the block is on the sheet, because AutoFit measures the cells' contents. Column
  // widths affect how wrapped text breaks and so row heights, which is why the two fitting orders
  // are separate choices.
  void Finish() {
    switch (report_.finishing) {
      case Finishing::kNone:
        return;
      case Finishing::kSelectA1:
        break;
      case Finishing::kFitColumnsThenRows:
        excel_.ActiveSheet().Cells().Select();
        excel_.ActiveSheet().Cells().EntireColumn().AutoFit();
        excel_.ActiveSheet().Cells().EntireRow().AutoFit();
        break;
      case Finishing::kFitRowsThenColumns:
        excel_.ActiveSheet().Cells().Select();
        excel_.ActiveSheet().Cells().EntireRow().AutoFit();
        excel_.ActiveSheet().Cells().EntireColumn().AutoFit();
        break;
    }
    excel_.ActiveSheet().Range("A1").Select();
  }

  // Both references belong to RunReport's caller, so the object must not outlive that call.
  const ReportDefinition& report_;
  actions::ProcedureArguments& arguments_;
  automation::UserInterface& ui_;
  const DateRange range_;
  // Run sets only one of these two, according to the report's output; the other stays as
  // constructed.
  outside::ExcelApplication excel_;
  outside::WordApplication word_;
  std::unique_ptr<ReportCells> cells_;
  ReportBlock* block_ = nullptr;  // cells_ of a worksheet report
  // Kept from the preparation so that the block and the range it is assigned to are sized from the
  // same count.
  int32_t block_field_count_ = 0;
  int32_t row_ = 1;  // the next row to write; the header is row 1
};

}  // namespace

Variant CodeTable::Decode(const Variant& value) const {
  std::optional<double> number;
  switch (value.type()) {
    case VarType::kEmpty: number = 0; break;
    case VarType::kBoolean:
    case VarType::kInteger:
    case VarType::kLong:
    case VarType::kDouble:
    case VarType::kDate: number = value.ToDouble(); break;
    case VarType::kString: number = automation::ParseVbNumber(value.StringRef()); break;
    default: break;
  }
  // The comparison is made in double, which holds each int32_t code exactly: 2.0 matches code 2,
  // while 2.5 matches none. Types the switch does not list leave no number and go straight to the
  // fallback.
  if (number) {
    for (const CodeText& entry : codes) {
      if (*number == entry.code) return Variant(entry.text);
    }
  }
  return otherwise ? Variant(*otherwise) : Variant();
}

std::string RunReport(const ReportDefinition& report, actions::ProcedureArguments& arguments) {
  // Must come before the ReportRun is made, since its constructor reads the range. A cancelled
  // dialog returns here, before Excel, Word or the mouse pointer is touched.
  if (!forms::EnsureReportDateRange()) return {};
  ReportRun(report, arguments).Run();
  return {};
}

}  // namespace tw::act
