// A fresh Excel stand-in application per test, with a folder of its own for
// saved files and an empty transcript, plus late-bound call shorthands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"
#include "support/scratch_folder.h"

namespace tw::testing {

class ExcelFixture : public ::testing::Test {
 protected:
  ExcelFixture() : app(platform::excel::Application::Create(folder.path())) {
    automation::Apartment::Current().transcript().Clear();
  }
  ~ExcelFixture() override { automation::Apartment::Current().transcript().Clear(); }

  automation::ObjectRef App() const { return app; }
  // Workbooks.Add through the late-bound surface.
  automation::ObjectRef AddWorkbook() const {
    return automation::CallObject(automation::CallObject(app, "Workbooks"), "Add");
  }
  automation::ObjectRef ActiveSheet() const { return automation::CallObject(app, "ActiveSheet"); }
  automation::ObjectRef RangeOf(const std::string& address) const {
    return automation::CallObject(ActiveSheet(), "Range", {automation::Variant(address)});
  }
  std::shared_ptr<platform::excel::Worksheet> Sheet() const { return app->active_sheet(); }
  const automation::Transcript& transcript() const { return automation::Apartment::Current().transcript(); }

  ScratchFolder folder;
  std::shared_ptr<platform::excel::Application> app;
};

// The error number that `action` raises; 0 when it raises none.
template <typename Action>
int32_t ErrorNumberOf(Action&& action) {
  try {
    action();
  } catch (const automation::AutomationError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace tw::testing
