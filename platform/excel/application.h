// Excel's application object: the open workbooks, the active one, the
// status bar, screen updating and visibility. Reached late-bound (the host's
// Application, the component's `oex`) and through the C++ members by hosts
// and tests. Used on the thread that made it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"

namespace tw::platform::excel {

class Range;
class Workbook;
class Worksheet;

// Sheets in a new workbook, as Excel's default setting gives them.
inline constexpr int32_t kSheetsInNewWorkbook = 3;

class Application : public automation::Automatable<Application> {
 public:
  // A new application with no workbook. Relative file names given to
  // SaveAs, and Save of a never-saved workbook, use `default_folder` (the
  // current folder when empty).
  static std::shared_ptr<Application> Create(std::filesystem::path default_folder = {});
  explicit Application(std::filesystem::path default_folder);

  static const automation::MemberTable<Application>& Members();
  std::string_view TypeName() const override { return "Application"; }
  // Excel's _Application interface, by its published identifier.
  bool Implements(std::string_view interface_id) const override {
    return interface_id == "{000208D5-0000-0000-C000-000000000046}";
  }

  // Workbooks.Add: a new workbook Book1, Book2, ... of three sheets, made
  // active. Records workbook_added.
  std::shared_ptr<Workbook> AddWorkbook();
  // Workbooks.Open of a CSV file: a workbook named after the file with one
  // sheet named after its stem, filled as Excel reads CSV, made active, with
  // Path set. A file already open is activated instead. Raises 1004 for a
  // missing file or another format. Records workbook_opened and csv_loaded.
  std::shared_ptr<Workbook> OpenWorkbook(const std::filesystem::path& file);
  void ActivateWorkbook(const std::shared_ptr<Workbook>& workbook);
  // Removes the workbook; the next open one becomes active. Records workbook_closed.
  void CloseWorkbook(const std::shared_ptr<Workbook>& workbook);
  // Closes every workbook and hides the window.
  void Quit();

  const std::vector<std::shared_ptr<Workbook>>& workbooks() const { return workbooks_; }
  // Null when no workbook is open.
  std::shared_ptr<Workbook> active_workbook() const { return active_workbook_.lock(); }
  std::shared_ptr<Worksheet> active_sheet() const;
  // The selection of the active sheet; null when no workbook is open.
  std::shared_ptr<Range> selection() const;

  // Every text put into StatusBar, in order.
  const std::vector<std::string>& status_texts() const { return status_texts_; }
  // The StatusBar property: the current text, or False when Excel shows its own.
  const automation::Variant& status_bar() const { return status_bar_; }
  void SetStatusBar(const automation::Variant& value);
  // Where the status bar is seen (StandInSettings::show_status_bar).
  void SetStatusBarDisplay(std::function<void(const std::string&)> display) { status_display_ = std::move(display); }
  bool visible() const { return visible_; }
  bool screen_updating() const { return screen_updating_; }
  const std::filesystem::path& default_folder() const { return default_folder_; }

 private:
  std::shared_ptr<Application> self() { return std::static_pointer_cast<Application>(shared_from_this()); }
  std::shared_ptr<Worksheet> RequireActiveSheet(std::string_view member) const;

  std::filesystem::path default_folder_;
  std::function<void(const std::string&)> status_display_;
  std::vector<std::shared_ptr<Workbook>> workbooks_;
  std::weak_ptr<Workbook> active_workbook_;
  int32_t workbooks_made_ = 0;
  std::vector<std::string> status_texts_;
  automation::Variant status_bar_ = automation::Variant(false);
  bool visible_ = false;
  bool screen_updating_ = true;
  bool display_alerts_ = true;
};

}  // namespace tw::platform::excel
