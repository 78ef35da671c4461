// The reports as an automation client runs them: on a thread of their own
// (the date range, the ACT! user and the running Excel are per thread), with
// every stand-in registered for a home of the test's own, a scripted user
// interface, a fixed clock and an ACT! database made from the test's SQL.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/procedure_arguments.h"
#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "automation/vb_dates.h"
#include "component_globals.h"
#include "platform/act/act_schema.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"
#include "platform/stand_ins.h"
#include "reports/forwarding_object.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::reports_testing {

using automation::Variant;

// Four contacts, three of them at companies beginning with "Acme".
inline constexpr const char* kContactsSql = R"sql(
INSERT INTO contacts (record_id, company, contact) VALUES
  (1, 'Acme Ltd', 'Alice Walker'),
  (2, 'Acme Ltd', 'Bob Fenwick'),
  (3, 'Zeta Corp', 'Zoe Zed'),
  (4, 'Acme Holdings', 'Carl Cole');
)sql";

// The seven by-reference arguments of a report call, as a client keeps them.
struct ReportArguments {
  Variant VerbID = Variant(int32_t{0});
  Variant ApplicationName = Variant("");
  Variant oex;
  Variant Properties;
  Variant text;
  Variant XML = Variant("");
  Variant dbName;

  actions::ProcedureArguments View() { return {VerbID, ApplicationName, oex, Properties, text, XML, dbName}; }
};

class ReportTest : public ::testing::Test {
 protected:
  ~ReportTest() override { system::SetComponentFolder({}); }

  const std::filesystem::path& home() const { return scratch_.path(); }

  // A single-user database holding the contacts above and what `sql` adds.
  std::filesystem::path MakeDatabase(const std::string& sql, const std::string& name = "Reports.dbf") const {
    const std::filesystem::path path = home() / name;
    platform::act::CreateDatabase(path, false, [&](platform::act::Connection& connection) {
      connection.Execute(kContactsSql);
      connection.Execute(sql);
    });
    return path;
  }

  // Runs `body` on a new thread set up as a host sets up its own, on
  // 3/20/2026 10:00. An exception escaping the body fails the test.
  template <typename Body>
  void InApartment(Body&& body) {
    std::exception_ptr failure;
    std::thread([&] {
      try {
        platform::RegisterStandIns(platform::StandInSettings{home(), false});
        system::SetComponentFolder(home());
        ui_ = std::make_shared<automation::ScriptedUserInterface>();
        automation::Apartment::Current().SetUserInterface(ui_);
        automation::ScopedClockOverride clock(automation::MakeDate(2026, 3, 20, 10, 0, 0));
        body();
      } catch (...) {
        failure = std::current_exception();
      }
      ui_.reset();
    }).join();
    if (failure) std::rethrow_exception(failure);
  }

  automation::ScriptedUserInterface& ui() { return *ui_; }

 private:
  testing::ScratchFolder scratch_;
  std::shared_ptr<automation::ScriptedUserInterface> ui_;
};

// The thread's running Excel with a new workbook: the report's host.
inline std::shared_ptr<platform::excel::Application> ExcelWithWorkbook() {
  auto excel = platform::excel::RunningApplication();
  excel->AddWorkbook();
  return excel;
}

// Sets the thread's report date range as the Dialog leaves it.
inline void SetDateRange(std::string start, std::string end = "") {
  Globals().gStartDate = std::move(start);
  Globals().gEndDate = std::move(end);
}

// The cells of rows 1..rows and columns 1..columns as text (CStr).
inline std::vector<std::vector<std::string>> SheetText(const platform::excel::Worksheet& sheet, int32_t rows,
                                                       int32_t columns) {
  std::vector<std::vector<std::string>> text(static_cast<size_t>(rows));
  for (int32_t r = 1; r <= rows; ++r) {
    for (int32_t c = 1; c <= columns; ++c) text[static_cast<size_t>(r - 1)].push_back(sheet.CellValue(r, c).ToString());
  }
  return text;
}

// The rows the sheet holds values in (0 when empty).
inline int32_t UsedRows(const platform::excel::Worksheet& sheet) {
  const auto used = sheet.UsedRange();
  return used ? used->bottom : 0;
}

// The calling thread's transcript events of one kind.
inline std::vector<const automation::TranscriptEvent*> Events(std::string_view kind) {
  return automation::Apartment::Current().transcript().OfKind(kind);
}

// Makes every "ACTOLE.DATABASE" from now on sit behind a forwarding object
// with `hooks`, e.g. to answer IsOpen with False. RegisterStandIns undoes it.
inline void PutDatabasesBehind(std::shared_ptr<testing::ForwardingHooks> hooks) {
  std::optional<automation::ClassInfo> info = automation::ClassRegistry::Instance().Find("ACTOLE.DATABASE");
  ASSERT_TRUE(info.has_value());
  info->factory = [inner = info->factory, hooks] { return testing::ForwardingObject::Wrap(inner(), hooks); };
  automation::ClassRegistry::Instance().Register(std::move(*info));
}

}  // namespace tw::reports_testing
