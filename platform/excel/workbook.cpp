/*
 * Keeps a workbook's sheets in tab order, names new ones, and writes the book to disk as CSV or
 * xlsx. The book owns its sheets, while each sheet points back to it weakly, so the book must
 * already be held by a shared_ptr when a sheet is made. Scripts come in through the table from
 * Members, whose entries call the same C++ methods that hosts use. The saved flag links the parts:
 * AddSheets and Worksheet::MarkChanged clear it, and a SaveAs that got through its writing sets it
 * again.
 */
#include "platform/excel/workbook.h"

#include <algorithm>

#include "automation/unicode.h"
#include "platform/excel/application.h"
#include "platform/excel/collections.h"
#include "platform/excel/csv.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/pivot_cache.h"
#include "platform/excel/worksheet.h"
#include "platform/excel/xlsx_writer.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace fs = std::filesystem;

// Sheets are made here rather than in the constructor because they need a weak pointer to the
// book, which exists only once make_shared has returned. A sheet_count of 0 gives a book with no
// sheets and no active sheet.
std::shared_ptr<Workbook> Workbook::Create(std::weak_ptr<Application> application, std::string name,
                                           int32_t sheet_count) {
  auto book = std::make_shared<Workbook>(std::move(application), std::move(name));
  for (int32_t i = 0; i < sheet_count; ++i) {
    book->sheets_.push_back(std::make_shared<Worksheet>(std::weak_ptr<Workbook>(book), book->NextSheetName()));
  }
  if (!book->sheets_.empty()) book->active_sheet_ = book->sheets_.front();
  return book;
}

Workbook::Workbook(std::weak_ptr<Application> application, std::string name)
    : application_(std::move(application)), name_(std::move(name)) {}

std::string Workbook::path() const { return file_.empty() ? std::string() : file_.parent_path().string(); }

std::string Workbook::full_name() const { return file_.empty() ? name_ : file_.string(); }

std::shared_ptr<Worksheet> Workbook::active_sheet() const { return active_sheet_.lock(); }

std::shared_ptr<Worksheet> Workbook::FindSheet(std::string_view name) const {
  // Both names are lowercased before comparing, so "DATA" finds "Data". CheckSheetName and
  // NextSheetName rely on this to treat names differing only in case as the same.
  std::string wanted = automation::LowercaseSimple(name);
  for (const auto& sheet : sheets_) {
    if (automation::LowercaseSimple(sheet->name()) == wanted) return sheet;
  }
  return nullptr;
}

int32_t Workbook::IndexOf(const Worksheet* sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].get() == sheet) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

std::string Workbook::NextSheetName() {
  std::string name;
  // The counter only goes up, and names already taken are skipped. With sheets_made_ at 1 and a
  // sheet renamed to "sheet2", the loop tries Sheet2, finds it in use, and returns Sheet3.
  do {
    name = "Sheet" + std::to_string(++sheets_made_);
  } while (FindSheet(name));
  return name;
}

std::shared_ptr<Worksheet> Workbook::AddSheets(const Worksheet* before, const Worksheet* after, int32_t count) {
  // Refused before anything changes, so a bad count leaves the tabs and the active sheet as they
  // were.
  if (count < 1) RaiseMethodFailed("Add", "Sheets");
  size_t position = 0;
  if (before) {
    // IndexOf is 1-based and insert positions are 0-based. Subtracting one gives the slot of the
    // sheet itself, while the plain index, used for `after`, is already the slot behind it.
    position = static_cast<size_t>(IndexOf(before) - 1);
  } else if (after) {
    position = static_cast<size_t>(IndexOf(after));
  } else if (auto active = active_sheet()) {
    position = static_cast<size_t>(IndexOf(active.get()) - 1);
  }
  std::shared_ptr<Worksheet> added;
  // The position moves along with the loop, so new sheets keep the order they were made in. Adding
  // two to a book holding just Sheet1 gives Sheet2, Sheet3, Sheet1, with Sheet3 active.
  for (int32_t i = 0; i < count; ++i, ++position) {
    added = std::make_shared<Worksheet>(std::weak_ptr<Workbook>(self()), NextSheetName());
    sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), added);
    auto& event = RecordEvent("sheet_added");
    event.fields.emplace_back("workbook", Variant(name_));
    event.fields.emplace_back("sheet", Variant(added->name()));
    event.fields.emplace_back("index", Variant(static_cast<int32_t>(position + 1)));
  }
  active_sheet_ = added;
  saved_ = false;
  return added;
}

// Sets the pointer without checking membership, telling the application or recording anything;
// Worksheet::Activate does the rest for scripts.
void Workbook::ActivateSheet(const std::shared_ptr<Worksheet>& sheet) { active_sheet_ = sheet; }

// The name is taken unchecked and sheets_made_ does not advance, so NextSheetName has to look for
// names brought in this way. The saved flag is left alone.
std::shared_ptr<Worksheet> Workbook::AppendSheet(std::string name) {
  auto sheet = std::make_shared<Worksheet>(std::weak_ptr<Workbook>(self()), std::move(name));
  sheets_.push_back(sheet);
  if (!active_sheet()) active_sheet_ = sheet;
  return sheet;
}

void Workbook::CheckSheetName(const Worksheet* renaming, std::string_view name) const {
  bool bad_character = name.find_first_of(":\\/?*[]") != std::string_view::npos;
  bool apostrophe_edge = !name.empty() && (name.front() == '\'' || name.back() == '\'');
  // Length is counted in UTF-16 units, so a character outside the basic plane counts twice:
  // sixteen of them make 32 and are refused.
  if (name.empty() || automation::Utf16Length(name) > 31 || bad_character || apostrophe_edge) {
    RaiseExcel(
        "You typed an invalid name for a sheet or chart. Make sure that: the name that you type does not exceed 31 "
        "characters; the name does not contain any of the following characters: : \\ / ? * [ or ]; you did not "
        "leave the name blank.");
  }
  auto holder = FindSheet(name);
  // Finding the sheet being renamed is no clash, which lets "Sheet1" become "SHEET1". A null
  // `renaming` makes every existing name a clash.
  if (holder && holder.get() != renaming) {
    RaiseExcel(
        "Cannot rename a sheet to the same name as another sheet, a referenced object library or a workbook "
        "referenced by Visual Basic.");
  }
}

void Workbook::Activate() {
  if (auto app = application()) app->ActivateWorkbook(self());
}

void Workbook::SetLocation(const fs::path& file) {
  // The path is made absolute and stripped of "." and ".." parts as text, without following links
  // on disk. Name then becomes the file name with its extension.
  file_ = fs::absolute(file).lexically_normal();
  name_ = file_.filename().string();
}

void Workbook::SaveAs(const fs::path& file, std::optional<int32_t> file_format) {
  fs::path target = file;
  if (target.is_relative()) {
    auto app = application();
    // Made absolute here because SetLocation would resolve a relative path against the process's
    // current folder instead of the application's default folder.
    target = (app ? app->default_folder() : fs::current_path()) / target;
  }
  // An explicit format outranks the extension: format 51 with "a.csv" writes xlsx content under
  // that name. The extension decides only when no format was given.
  bool csv = file_format == kFileFormatCsv || (!file_format && target.extension() == ".csv");
  if (file_format && *file_format != kFileFormatCsv && *file_format != kFileFormatXlsx) {
    RaiseMethodFailed("SaveAs", "Workbook");
  }
  // Whatever follows the last dot counts as an extension, so "report" becomes "report.xlsx" but
  // "sales.v2" stays as it is.
  if (target.extension().empty()) target += csv ? ".csv" : ".xlsx";
  std::error_code error;
  // The error code overload keeps a failure here from throwing, and the write below is tried in
  // either case.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  try {
    if (csv) {
      WriteCsvFile(active_sheet()->cells(), target);
    } else {
      WriteXlsx(*this, target);
    }
  } catch (const automation::AutomationError& error) {
    // Application-defined errors already carry a message for the caller and pass through
    // unchanged. Others are raised again with the target path in front of their description.
    if (error.number() == automation::vberr::kApplicationDefined) throw;
    RaiseExcel("Microsoft Excel cannot access the file '" + target.string() + "'. " + error.description());
  }
  // Reached only after the write succeeded, so a failed save keeps the old name, location and
  // saved flag. The event below reads name_ and file_, and so must come after this.
  SetLocation(target);
  saved_ = true;
  auto& event = RecordEvent("workbook_saved");
  event.fields.emplace_back("workbook", Variant(name_));
  event.fields.emplace_back("path", Variant(file_.string()));
  event.fields.emplace_back("format", Variant(csv ? "csv" : "xlsx"));
}

void Workbook::Save() {
  if (file_.empty()) {
    // The name is relative, so SaveAs puts it in the default folder. Book1 is written as
    // Book1.xlsx, and from then on Name includes the extension.
    SaveAs(fs::path(name_ + ".xlsx"));
  } else {
    SaveAs(file_, file_.extension() == ".csv" ? kFileFormatCsv : kFileFormatXlsx);
  }
}

// Numbers run per workbook, not per sheet.
std::string Workbook::NextPivotTableName() { return "PivotTable" + std::to_string(++pivot_tables_made_); }

const automation::MemberTable<Workbook>& Workbook::Members() {
  static const automation::MemberTable<Workbook> table = [] {
    automation::MemberTable<Workbook> t;
    t.Property("Name", [](Workbook& b, const CallArgs&) { return Variant(b.name_); });
    // Excel's type library gives FullName a locale parameter; callers pass 1033.
    t.IndexedProperty(
        "FullName", {"lcid"}, [](Workbook& b, const CallArgs&) { return Variant(b.full_name()); }, nullptr, 0);
    t.Property("Path", [](Workbook& b, const CallArgs&) { return Variant(b.path()); });
    t.Property(
        "Saved", [](Workbook& b, const CallArgs&) { return Variant(b.saved_); },
        [](Workbook& b, const CallArgs&, const Variant& value) { b.saved_ = value.ToBoolean(); });
    auto sheets = [](Workbook& b, const CallArgs& a) -> Variant {
      // The collection is a fresh object on each call that works on this book. Sheets and
      // Worksheets share the handler, so both give the same sheets.
      auto collection = std::make_shared<Sheets>(b.self());
      if (!a.Has(0)) return Variant(ObjectRef(collection));
      return Variant(ObjectRef(collection->Item(a[0])));
    };
    t.IndexedProperty("Sheets", {"Index"}, sheets, nullptr, 0);
    t.IndexedProperty("Worksheets", {"Index"}, sheets, nullptr, 0);
    t.Property("ActiveSheet", [](Workbook& b, const CallArgs&) { return Variant(ObjectRef(b.active_sheet())); });
    t.IndexedProperty(
        "PivotCaches", {"Index"},
        [](Workbook& b, const CallArgs& a) -> Variant {
          auto caches = std::make_shared<PivotCaches>(b.self());
          if (!a.Has(0)) return Variant(ObjectRef(caches));
          return Variant(ObjectRef(caches->Item(a[0])));
        },
        nullptr, 0);
    t.Method(
        "SaveAs",
        {"Filename", "FileFormat", "Password", "WriteResPassword", "ReadOnlyRecommended", "CreateBackup", "AccessMode",
         "ConflictResolution", "AddToMru", "TextCodepage", "TextVisualLayout", "Local"},
        [](Workbook& b, const CallArgs& a) {
          std::optional<int32_t> format;
          if (a.Has(1)) format = a[1].ToLong();
          b.SaveAs(fs::path(a[0].ToString()), format);
          return Variant();
        },
        1);
    t.Method("Save", {}, [](Workbook& b, const CallArgs&) {
      b.Save();
      return Variant();
    });
    t.Method(
        "Close", {"SaveChanges", "Filename", "RouteWorkbook"},
        [](Workbook& b, const CallArgs& a) {
          // Without a true SaveChanges the book closes with no save and no question, and Filename
          // is not looked at. Saving comes before closing, so an error while saving leaves the
          // book open.
          if (a.Has(0) && a[0].ToBoolean()) {
            if (a.Has(1)) {
              b.SaveAs(fs::path(a[1].ToString()));
            } else {
              b.Save();
            }
          }
          if (auto app = b.application()) app->CloseWorkbook(b.self());
          return Variant();
        },
        0);
    t.Method("Activate", {}, [](Workbook& b, const CallArgs&) {
      b.Activate();
      return Variant();
    });
    auto application = [](Workbook& b, const CallArgs&) { return Variant(ObjectRef(b.application())); };
    t.Property("Application", application);
    t.Property("Parent", application);
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
