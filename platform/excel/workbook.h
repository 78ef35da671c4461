// A workbook: its sheets in tab order, the active sheet, where it was saved,
// its pivot caches. Reached late-bound (Name, FullName, Path, Sheets,
// Worksheets, ActiveSheet, PivotCaches, SaveAs, Save, Close, Saved, ...) and
// through the C++ members by hosts and tests. Used on one thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/member_table.h"

namespace tw::platform::excel {

class Application;
class PivotCache;
class Worksheet;

// Excel's FileFormat values that SaveAs takes.
inline constexpr int32_t kFileFormatCsv = 6;
inline constexpr int32_t kFileFormatXlsx = 51;

class Workbook : public automation::Automatable<Workbook> {
 public:
  // A workbook of `sheet_count` sheets named Sheet1, Sheet2, ...; the first is active.
  static std::shared_ptr<Workbook> Create(std::weak_ptr<Application> application, std::string name,
                                          int32_t sheet_count);
  Workbook(std::weak_ptr<Application> application, std::string name);

  static const automation::MemberTable<Workbook>& Members();
  std::string_view TypeName() const override { return "Workbook"; }

  const std::string& name() const { return name_; }
  // The folder it was saved in or opened from; empty until then.
  std::string path() const;
  // Folder and file name; the bare name until saved.
  std::string full_name() const;
  bool saved() const { return saved_; }
  void set_saved(bool saved) { saved_ = saved; }
  std::shared_ptr<Application> application() const { return application_.lock(); }

  const std::vector<std::shared_ptr<Worksheet>>& sheets() const { return sheets_; }
  std::shared_ptr<Worksheet> active_sheet() const;
  // The sheet of that name (case ignored), or null.
  std::shared_ptr<Worksheet> FindSheet(std::string_view name) const;
  // 1-based position; 0 when the sheet is not in this workbook.
  int32_t IndexOf(const Worksheet* sheet) const;
  // Sheets.Add: `count` new sheets before `before` (or after `after`; by
  // default before the active sheet); the last one added becomes active and
  // is returned. Records sheet_added for each.
  std::shared_ptr<Worksheet> AddSheets(const Worksheet* before, const Worksheet* after, int32_t count);
  void ActivateSheet(const std::shared_ptr<Worksheet>& sheet);
  // Adds a sheet of that name at the end without recording (for opening
  // files); the first sheet of a workbook becomes active.
  std::shared_ptr<Worksheet> AppendSheet(std::string name);
  // Raises 1004 for a name Excel refuses for `renaming`: empty, longer than
  // 31 characters, holding one of : \ / ? * [ ], beginning or ending with an
  // apostrophe, or the name of another sheet (case ignored).
  void CheckSheetName(const Worksheet* renaming, std::string_view name) const;
  // Makes this the application's active workbook.
  void Activate();

  // Writes the workbook: CSV (the active sheet) when `file_format` is 6 or
  // the name ends in ".csv", otherwise .xlsx (".xlsx" is added to a name
  // without extension). A relative path is taken from the application's
  // default folder. Afterwards Name, Path and FullName name the file and
  // Saved is true. Raises 1004 when the file cannot be written. Records
  // workbook_saved.
  void SaveAs(const std::filesystem::path& file, std::optional<int32_t> file_format = std::nullopt);
  // Saves to the file it came from, or as "<Name>.xlsx" in the default folder.
  void Save();
  // Where Open found it: sets Name, Path and FullName without writing.
  void SetLocation(const std::filesystem::path& file);

  // Names for pivot tables made without one: PivotTable1, PivotTable2, ...
  std::string NextPivotTableName();
  std::vector<std::shared_ptr<PivotCache>>& pivot_caches() { return pivot_caches_; }

 private:
  std::shared_ptr<Workbook> self() { return std::static_pointer_cast<Workbook>(shared_from_this()); }
  std::string NextSheetName();

  std::weak_ptr<Application> application_;
  std::string name_;
  std::filesystem::path file_;  // empty until saved or opened
  std::vector<std::shared_ptr<Worksheet>> sheets_;
  std::weak_ptr<Worksheet> active_sheet_;
  int32_t sheets_made_ = 0;
  int32_t pivot_tables_made_ = 0;
  bool saved_ = true;
  std::vector<std::shared_ptr<PivotCache>> pivot_caches_;
};

}  // namespace tw::platform::excel
