// Excel's application-global object: its Application property yields the
// thread's running Excel; the members most used unqualified in Excel's own
// macros (ActiveWorkbook, ActiveSheet, Workbooks, Selection) pass through.
#pragma once

#include <memory>

#include "automation/member_table.h"

namespace tw::platform::excel {

class Application;

class ExcelGlobal : public automation::Automatable<ExcelGlobal> {
 public:
  explicit ExcelGlobal(std::shared_ptr<Application> application) : application_(std::move(application)) {}
  static const automation::MemberTable<ExcelGlobal>& Members();
  std::string_view TypeName() const override { return "Global"; }

 private:
  std::shared_ptr<Application> application_;
};

}  // namespace tw::platform::excel
