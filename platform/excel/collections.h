// The Workbooks and Sheets collections: light views over the application's
// workbooks and a workbook's sheets.
#pragma once

#include <memory>

#include "automation/member_table.h"

namespace tw::platform::excel {

class Application;
class Workbook;
class Worksheet;

// Application.Workbooks: Count, Item, Add, Open, Close.
class Workbooks : public automation::Automatable<Workbooks> {
 public:
  explicit Workbooks(std::shared_ptr<Application> application) : application_(std::move(application)) {}
  static const automation::MemberTable<Workbooks>& Members();
  std::string_view TypeName() const override { return "Workbooks"; }

  // By 1-based position or by name (case ignored); raises 9 otherwise.
  std::shared_ptr<Workbook> Item(const automation::Variant& index) const;

 private:
  std::shared_ptr<Application> application_;
};

// Workbook.Sheets and Workbook.Worksheets: Count, Item, Add.
class Sheets : public automation::Automatable<Sheets> {
 public:
  explicit Sheets(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook)) {}
  static const automation::MemberTable<Sheets>& Members();
  std::string_view TypeName() const override { return "Sheets"; }

  // By 1-based position or by name (case ignored); raises 9 otherwise.
  std::shared_ptr<Worksheet> Item(const automation::Variant& index) const;

 private:
  std::shared_ptr<Workbook> workbook_;
};

}  // namespace tw::platform::excel
