/*
 * Keeps the open workbooks and the active one, and offers them to late-bound callers through a
 * member table. The list owns the workbooks, while the active one is held weakly and each workbook
 * is given a weak pointer back, so no ownership cycle forms here. Opening, adding and closing
 * change the list first and then record an event. Sheet-level members such as Range look up the
 * active sheet at the time of the call and pass their arguments on to it.
 */
#include "platform/excel/application.h"

#include <algorithm>

#include "automation/regular_file.h"
#include "automation/text_file.h"
#include "automation/unicode.h"
#include "platform/excel/collections.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/range.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace fs = std::filesystem;

// The object has to be owned by a shared_ptr, because self() goes through shared_from_this when
// workbooks are made and when Application or Parent is read.
std::shared_ptr<Application> Application::Create(fs::path default_folder) {
  return std::make_shared<Application>(std::move(default_folder));
}

// An empty folder is replaced by the current one here, once; a later change of the process's
// current folder doesn't alter it.
Application::Application(fs::path default_folder)
    : default_folder_(default_folder.empty() ? fs::current_path() : std::move(default_folder)) {}

std::shared_ptr<Workbook> Application::AddWorkbook() {
  // The counter only goes up, so after Book1 is closed the next new workbook is Book2. Opened
  // files don't use up a number.
  auto book = Workbook::Create(std::weak_ptr<Application>(self()), "Book" + std::to_string(++workbooks_made_),
                               kSheetsInNewWorkbook);
  workbooks_.push_back(book);
  active_workbook_ = book;
  auto& event = RecordEvent("workbook_added");
  event.fields.emplace_back("name", Variant(book->name()));
  return book;
}

std::shared_ptr<Workbook> Application::OpenWorkbook(const fs::path& file) {
  // Makes "data/../a.csv" and "a.csv" compare equal below. Relative names are taken from the
  // process's current folder, not default_folder_, and symbolic links aren't resolved.
  fs::path full = fs::absolute(file).lexically_normal();
  // This comes before the format check and the read, so a file that is already open is neither
  // read again nor replaced.
  for (const auto& book : workbooks_) {
    if (book->full_name() == full.string()) {
      ActivateWorkbook(book);
      return book;
    }
  }
  std::string extension = automation::LowercaseSimple(full.extension().string());
  if (extension != ".csv")
    RaiseExcel("Microsoft Excel cannot open the file '" + full.filename().string() +
               "' because the file format is not supported here.");
  // Reading and decoding finish before workbooks_ is touched, so a file that fails in either
  // leaves the list and the active workbook as they were.
  std::string bytes;
  if (const std::error_code error = automation::ReadRegularFile(full, bytes)) {
    if (error == std::errc::no_such_file_or_directory) {
      RaiseExcel("'" + full.string() +
                 "' could not be found. Check the spelling of the file name, and verify that the file location is "
                 "correct.");
    }
    RaiseExcel("Microsoft Excel cannot open the file '" + full.string() + "': " + error.message() + ".");
  }
  const automation::DecodedText text = automation::DecodeTextFile(bytes);
  if (!text.ok()) {
    RaiseExcel("Microsoft Excel cannot open the file '" + full.string() + "': line " +
               std::to_string(text.bad_line) + ": " + text.reason + ".");
  }
  // Assigning a new string gives up the buffer, which clear() would keep, so the raw bytes of a
  // large file needn't sit in memory while the cells are filled.
  bytes = std::string();
  // Starts with no sheets, since the only one is appended below under the file's name.
  auto book = Workbook::Create(std::weak_ptr<Application>(self()), full.filename().string(), 0);
  // Excel allows 31 characters in a sheet name. A stem that is still refused after the cut falls
  // back to "Sheet1" instead of failing the open.
  std::string sheet_name = automation::TruncateUtf16(full.stem().string(), 31);
  try {
    book->CheckSheetName(nullptr, sheet_name);
  } catch (const automation::AutomationError&) {
    sheet_name = "Sheet1";
  }
  auto sheet = book->AppendSheet(sheet_name);
  book->SetLocation(full);
  workbooks_.push_back(book);
  active_workbook_ = book;
  // Recorded with its fields before the sheet is filled, so anything the filling records comes
  // after it.
  auto& event = RecordEvent("workbook_opened");
  event.fields.emplace_back("name", Variant(book->name()));
  event.fields.emplace_back("path", Variant(full.string()));
  sheet->FillFromCsv(text.text);
  // Set after the filling, so the workbook starts out as unchanged whatever the filling did to the
  // flag.
  book->set_saved(true);
  return book;
}

// Keeps only a weak reference, so activating a workbook doesn't hold it open. No event is
// recorded.
void Application::ActivateWorkbook(const std::shared_ptr<Workbook>& workbook) { active_workbook_ = workbook; }

// A workbook that isn't in the list is ignored, so closing one twice records one event. The
// parameter is still used after the erase, so it must not refer to an element of workbooks_
// itself.
void Application::CloseWorkbook(const std::shared_ptr<Workbook>& workbook) {
  auto found = std::find(workbooks_.begin(), workbooks_.end(), workbook);
  if (found == workbooks_.end()) return;
  auto position = workbooks_.erase(found);
  // erase gives the workbook that followed. With 1, 2 and 3 open, closing an active 2 activates 3,
  // and closing an active 3 falls back to the new last one, 2. Closing an inactive workbook leaves
  // the active one alone.
  if (active_workbook() == workbook || !active_workbook()) {
    if (position != workbooks_.end()) {
      active_workbook_ = *position;
    } else if (!workbooks_.empty()) {
      active_workbook_ = workbooks_.back();
    } else {
      active_workbook_.reset();
    }
  }
  auto& event = RecordEvent("workbook_closed");
  event.fields.emplace_back("name", Variant(workbook->name()));
}

void Application::Quit() {
  // Works on a copy because CloseWorkbook erases from workbooks_, which would invalidate both the
  // loop and the reference passed in.
  auto open = workbooks_;
  for (const auto& book : open) CloseWorkbook(book);
  visible_ = false;
}

std::shared_ptr<Worksheet> Application::active_sheet() const {
  auto book = active_workbook();
  return book ? book->active_sheet() : nullptr;
}

std::shared_ptr<Range> Application::selection() const {
  auto sheet = active_sheet();
  return sheet ? sheet->MakeRange(sheet->selection(), sheet->selection_kind()) : nullptr;
}

void Application::SetStatusBar(const Variant& value) {
  // Only a real Boolean False resets the bar. Anything else, including True, the number 0 or the
  // text "False", is converted to text and added to status_texts_.
  if (value.type() == automation::VarType::kBoolean && !value.ToBoolean()) {
    status_bar_ = Variant(false);
  } else {
    status_bar_ = Variant(value.ToString());
    status_texts_.push_back(status_bar_.StringRef());
  }
  auto& event = RecordEvent("status_bar");
  event.fields.emplace_back("text", status_bar_);
  // The display takes plain text, so a reset reaches it as an empty string.
  if (status_display_) status_display_(status_bar_.IsString() ? status_bar_.StringRef() : std::string());
}

// Raises instead of returning null, so callers can use the result directly; the member's name goes
// into the message.
std::shared_ptr<Worksheet> Application::RequireActiveSheet(std::string_view member) const {
  auto sheet = active_sheet();
  if (!sheet) RaiseExcel("Method '" + std::string(member) + "' of object '_Global' failed");
  return sheet;
}

const automation::MemberTable<Application>& Application::Members() {
  // Built once, on the first call, and shared by every Application. The handlers therefore take
  // the instance as a parameter and must not capture one.
  static const automation::MemberTable<Application> table = [] {
    automation::MemberTable<Application> t;
    auto self = [](Application& app, const CallArgs&) { return Variant(ObjectRef(app.self())); };
    t.Property("Application", self);
    t.Property("Parent", self);
    t.Property("Name", [](Application&, const CallArgs&) { return Variant("Microsoft Excel"); });
    t.Property("Version", [](Application&, const CallArgs&) { return Variant("10.0"); });
    t.IndexedProperty(
        "Workbooks", {"Index"},
        [](Application& app, const CallArgs& a) -> Variant {
          auto books = std::make_shared<Workbooks>(app.self());
          if (!a.Has(0)) return Variant(ObjectRef(books));
          return Variant(ObjectRef(books->Item(a[0])));
        },
        nullptr, 0);
    t.Property("ActiveWorkbook",
               [](Application& app, const CallArgs&) { return Variant(ObjectRef(app.active_workbook())); });
    t.Property("ActiveSheet", [](Application& app, const CallArgs&) { return Variant(ObjectRef(app.active_sheet())); });
    t.Property("ActiveCell", [](Application& app, const CallArgs&) -> Variant {
      auto sheet = app.active_sheet();
      if (!sheet) return Variant::Nothing();
      // The active cell is the top left of the selection: with B2:D5 selected it is B2.
      const CellRect& selected = sheet->selection();
      return Variant(ObjectRef(sheet->MakeRange(CellRect::Cell(selected.top, selected.left))));
    });
    t.Property("Selection", [](Application& app, const CallArgs&) { return Variant(ObjectRef(app.selection())); });
    t.Property(
        "StatusBar", [](Application& app, const CallArgs&) { return app.status_bar_; },
        [](Application& app, const CallArgs&, const Variant& value) { app.SetStatusBar(value); });
    t.Property(
        "ScreenUpdating", [](Application& app, const CallArgs&) { return Variant(app.screen_updating_); },
        [](Application& app, const CallArgs&, const Variant& value) {
          // The value is converted before it is stored, so the event carries the resulting Boolean
          // and not what the caller passed.
          app.screen_updating_ = value.ToBoolean();
          RecordEvent("screen_updating").fields.emplace_back("value", Variant(app.screen_updating_));
        });
    t.Property(
        "Visible", [](Application& app, const CallArgs&) { return Variant(app.visible_); },
        [](Application& app, const CallArgs&, const Variant& value) {
          app.visible_ = value.ToBoolean();
          RecordEvent("visible").fields.emplace_back("value", Variant(app.visible_));
        });
    // Unlike ScreenUpdating and Visible, a change here records no event.
    t.Property(
        "DisplayAlerts", [](Application& app, const CallArgs&) { return Variant(app.display_alerts_); },
        [](Application& app, const CallArgs&, const Variant& value) { app.display_alerts_ = value.ToBoolean(); });
    // Sheets and Worksheets share this handler, and both end at the workbook's Sheets member.
    auto sheets = [](Application& app, const CallArgs& a) -> Variant {
      auto book = app.active_workbook();
      if (!book) return Variant::Nothing();
      automation::Arguments forwarded;
      forwarded.Value(a[0]);
      return book->Invoke("Sheets", automation::CallKind::kCall, forwarded);
    };
    t.IndexedProperty("Sheets", {"Index"}, sheets, nullptr, 0);
    t.IndexedProperty("Worksheets", {"Index"}, sheets, nullptr, 0);
    // Range, Cells, Rows and Columns of the application act on the active sheet.
    for (const char* member : {"Range", "Cells", "Rows", "Columns"}) {
      std::vector<std::string> parameters =
          std::string_view(member) == "Range"   ? std::vector<std::string>{"Cell1", "Cell2"}
          : std::string_view(member) == "Cells" ? std::vector<std::string>{"RowIndex", "ColumnIndex"}
                                                : std::vector<std::string>{"Index"};
      // The handler captures only the pointer to the member's name. That is a string literal, so
      // it stays valid for as long as the static table does.
      t.IndexedProperty(
          member, parameters,
          [member](Application& app, const CallArgs& a) {
            automation::Arguments forwarded;
            for (size_t i = 0; i < a.size(); ++i) forwarded.Value(a[i]);
            return app.RequireActiveSheet(member)->Invoke(member, automation::CallKind::kCall, forwarded);
          },
          nullptr, std::string_view(member) == "Range" ? 1 : 0);
    }
    t.Method("Quit", {}, [](Application& app, const CallArgs&) {
      app.Quit();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
