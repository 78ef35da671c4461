// Dialog, "Date Range": where the user limits the reports to a range of
// dates or takes all dates. It is the only writer of gStartDate and
// gEndDate; it tells its caller nothing else. Its quirks are kept as users
// know them: an end date picked alone leaves "ALL" in force, and unchecking
// "All Dates" by itself changes nothing.
#pragma once

#include "automation/form.h"

namespace tw::forms {

class DateRangeDialog : public automation::Form {
 public:
  DateRangeDialog();

  // The handlers, by the names the form gives them.
  void Form_Load();
  void Check1_Click();
  void DTPicker1_Change();
  void DTPicker1_Click();
  void DTPicker2_Change();
  void DTPicker2_Click();
  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void OnLoad() override { Form_Load(); }
  void OnEvent(const automation::Control& control, automation::FormEvent event) override;

 private:
  // Unchecks "All Dates" as code does, which raises its click handler.
  void UncheckAllDates();
};

// Shows the thread's one Dialog modally; returns once it has closed.
void ShowDateRangeDialog();

// What a report does first: while the thread holds no range it can apply
// (never confirmed, or cancelled), shows the Dialog. True when the report
// may run; false when the user cancelled, and the report then ends without
// output.
bool EnsureReportDateRange();

}  // namespace tw::forms
