// A home of its own for each test of the contact procedures: the stand-ins
// registered for it, the demo ACT! database in its Database folder as the
// thread's gDbName, a workbook open in the thread's Excel, and the action
// object whose methods the test calls late-bound, as an automation client
// or the verb dispatcher reaches them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/smart_tag_action.h"
#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/scripted_ui.h"
#include "component_globals.h"
#include "platform/act/act_program.h"
#include "platform/act/demo_database.h"
#include "platform/act/sqlite_connection.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"
#include "platform/stand_ins.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::act::testing {

using automation::Variant;

class ProcedureHome {
 public:
  explicit ProcedureHome(platform::act::DemoUsers users = platform::act::DemoUsers::kSingleUser)
      : ui_(std::make_shared<automation::ScriptedUserInterface>()) {
    automation::Apartment::Current().SetUserInterface(ui_);
    automation::Apartment::Current().transcript().Clear();
    platform::RegisterStandIns(platform::StandInSettings{home(), false});
    system::SetComponentFolder(home());
    platform::act::CreateDemoDatabase(database(), users);
    Globals().gDbName = database().string();
    excel_ = platform::excel::RunningApplication();
    excel_->AddWorkbook();
    action_ = std::make_shared<actions::SmartTagActionMeridel>(home());
  }
  ~ProcedureHome() {
    platform::excel::ResetRunningApplication();
    system::SetComponentFolder({});
  }
  ProcedureHome(const ProcedureHome&) = delete;
  ProcedureHome& operator=(const ProcedureHome&) = delete;

  std::filesystem::path home() const { return folder_.path() / "home"; }
  std::filesystem::path database() const { return home() / "Database" / "Demo.dbf"; }
  automation::ScriptedUserInterface& ui() { return *ui_; }
  platform::excel::Application& excel() { return *excel_; }
  platform::excel::Worksheet& sheet() { return *excel_->active_sheet(); }
  automation::ObjectRef action() const { return action_; }

  // Calls a procedure of the action object with the common parameter list,
  // `oex` the thread's Excel unless given, `dbName` the thread's gDbName.
  Variant Run(std::string_view procedure, const std::string& text) { return Run(procedure, text, Variant(excel_)); }
  Variant Run(std::string_view procedure, const std::string& text, Variant oex) {
    Variant verb(int32_t{0}), application("Excel.Application.10"), properties = Variant::Nothing();
    Variant tag_text(text), xml("<brisklet>" + text + "</brisklet>"), db_name(Globals().gDbName);
    automation::Arguments arguments;
    arguments.Ref(verb).Ref(application).Ref(oex).Ref(properties).Ref(tag_text).Ref(xml).Ref(db_name);
    return automation::Call(action_, procedure, arguments);
  }

  static const automation::Transcript& transcript() { return automation::Apartment::Current().transcript(); }
  static std::vector<const automation::TranscriptEvent*> Events(std::string_view kind) {
    return transcript().OfKind(kind);
  }
  // The prompts of the message boxes shown, in order.
  static std::vector<std::string> MessageBoxes() {
    std::vector<std::string> prompts;
    for (const auto* event : Events("message_box")) prompts.push_back(event->Find("prompt")->ToString());
    return prompts;
  }
  // Every text put into Excel's status bar, in order.
  std::vector<std::string> StatusTexts() const { return excel_->status_texts(); }

  // Direct access to the database file, for arranging and checking records.
  platform::act::Connection Sql() const {
    return platform::act::Connection(database(), platform::act::Connection::Mode::kOpenExisting);
  }
  int64_t CountOf(std::string_view table, std::string_view where = "1") const {
    platform::act::Connection sql = Sql();
    auto use = sql.Cached("SELECT count(*) FROM " + std::string(table) + " WHERE " + std::string(where));
    use->Step();
    return use->Int(0);
  }
  // The rows `sql` selects, the first `columns` columns of each as text
  // (NULL reads "").
  std::vector<std::vector<std::string>> Query(std::string_view sql, int columns) const {
    platform::act::Connection connection = Sql();
    auto use = connection.Cached(sql);
    std::vector<std::vector<std::string>> rows;
    while (use->Step()) {
      std::vector<std::string> row;
      for (int column = 0; column < columns; ++column) row.emplace_back(use->Text(column));
      rows.push_back(std::move(row));
    }
    return rows;
  }
  void SetAppState(std::string_view key, std::string_view value) const {
    platform::act::SetAppState(database(), key, value);
  }

  // The value of a cell of the active sheet, by address such as "D13".
  Variant Cell(const std::string& address) { return CellOf(sheet(), address); }
  static Variant CellOf(platform::excel::Worksheet& sheet, const std::string& address);
  void SetCell(const std::string& address, Variant value);

 private:
  tw::testing::ScratchFolder folder_;
  std::shared_ptr<automation::ScriptedUserInterface> ui_;
  std::shared_ptr<platform::excel::Application> excel_;
  automation::ObjectRef action_;
};

inline Variant ProcedureHome::CellOf(platform::excel::Worksheet& sheet, const std::string& address) {
  const auto rect = platform::excel::ParseAddress(address);
  EXPECT_TRUE(rect.has_value()) << address;
  return rect ? sheet.CellValue(rect->top, rect->left) : Variant();
}

inline void ProcedureHome::SetCell(const std::string& address, Variant value) {
  const auto rect = platform::excel::ParseAddress(address);
  ASSERT_TRUE(rect.has_value()) << address;
  sheet().SetCellValue(rect->top, rect->left, std::move(value));
}

// Runs `body` on a thread of its own with a fresh home: the component's
// values, the running Excel and ACT! program and the transcript are the
// thread's own.
template <class Body>
void InFreshHome(Body body, platform::act::DemoUsers users = platform::act::DemoUsers::kSingleUser) {
  std::thread([&] {
    ProcedureHome home(users);
    body(home);
  }).join();
}

}  // namespace tw::act::testing
