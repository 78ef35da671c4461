/*
 * Turns the user's choice of dates into the two bounds kept in the globals for the reports.
 * Loading puts "ALL" in gStartDate, picking a date replaces a bound with short date text, OK reads
 * both pickers once more unless "ALL" still stands, and Cancel empties both. Because the dialog
 * returns nothing, EnsureReportDateRange tests the stored range before and after showing it.
 */
#include "forms/date_range_dialog.h"

#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/vb_dates.h"
#include "component_globals.h"
#include "report_date_range.h"

namespace tw::forms {

namespace {

using automation::Control;
using automation::ControlKind;
using automation::MakeControl;
using automation::FormEvent;
using automation::Variant;

constexpr int16_t kUnchecked = 0;
constexpr int16_t kChecked = 1;

// The picker's date as the reports' bounds store it: the short date form.
std::string PickedDateText(const Control& picker) {
  return automation::FormatShortDate(automation::DatePart(picker.value.ToDate()));
}

}  // namespace

DateRangeDialog::DateRangeDialog() : Form("Dialog", "Date Range", 3708, 2736) {
  Add(MakeControl(ControlKind::kLabel, "Label2", "Start:", 240, 360, 732, 252, 4));
  Add(MakeControl(ControlKind::kDatePicker, "DTPicker1", "", 1440, 240, 1812, 372, 3));
  Add(MakeControl(ControlKind::kLabel, "Label3", "End:", 240, 1080, 732, 252, 5));
  Add(MakeControl(ControlKind::kDatePicker, "DTPicker2", "", 1440, 1080, 1812, 372, 2));
  Control all_dates = MakeControl(ControlKind::kCheckBox, "Check1", "All Dates", 1440, 1680, 1692, 192, 6);
  // Starts checked to agree with the kAllDates that Form_Load stores.
  all_dates.value = Variant(kChecked);
  Add(all_dates);
  Add(MakeControl(ControlKind::kCommandButton, "OKButton", "OK", 240, 2160, 1215, 375, 0));
  Add(MakeControl(ControlKind::kCommandButton, "CancelButton", "Cancel", 2040, 2160, 1215, 375, 1));
}

void DateRangeDialog::Form_Load() {
  Globals().gStartDate = std::string(kAllDates);
  const Variant today = Variant::Date(automation::VbToday());
  control("DTPicker1").value = today;
  control("DTPicker2").value = today;
}

void DateRangeDialog::Check1_Click() {
  if (control("Check1").value.ToLong() == kChecked) Globals().gStartDate = std::string(kAllDates);
}

void DateRangeDialog::UncheckAllDates() {
  Control& all_dates = control("Check1");
  if (all_dates.value.ToLong() == kUnchecked) return;
  all_dates.value = Variant(kUnchecked);
  // The box already reads unchecked here, so the handler leaves gStartDate as it is; storing a
  // date is left to the picker's own handler.
  Check1_Click();
}

void DateRangeDialog::DTPicker1_Change() {
  UncheckAllDates();
  Globals().gStartDate = PickedDateText(control("DTPicker1"));
}

// A click counts as a pick even if the date stays the same, so today's date can be taken as it
// stands.
void DateRangeDialog::DTPicker1_Click() { DTPicker1_Change(); }

void DateRangeDialog::DTPicker2_Change() {
  UncheckAllDates();
  Globals().gEndDate = PickedDateText(control("DTPicker2"));
}

void DateRangeDialog::DTPicker2_Click() { DTPicker2_Change(); }

void DateRangeDialog::OKButton_Click() {
  ComponentGlobals& globals = Globals();
  // A start date picked alone gets its end here: with 3 March picked and the second picker
  // untouched, gEndDate becomes the day Form_Load put there.
  if (globals.gStartDate != kAllDates) {
    globals.gStartDate = PickedDateText(control("DTPicker1"));
    globals.gEndDate = PickedDateText(control("DTPicker2"));
  }
  Unload();
}

void DateRangeDialog::CancelButton_Click() {
  ComponentGlobals& globals = Globals();
  // Both are emptied, not restored: a range confirmed earlier does not survive a cancel, and the
  // next report asks again.
  globals.gStartDate.clear();
  globals.gEndDate.clear();
  Unload();
}

void DateRangeDialog::OnEvent(const Control& control, FormEvent event) {
  const bool click = event == FormEvent::kClick;
  const bool change = event == FormEvent::kChange;
  if (control.name == "Check1" && click) Check1_Click();
  else if (control.name == "DTPicker1" && change) DTPicker1_Change();
  else if (control.name == "DTPicker1" && click) DTPicker1_Click();
  else if (control.name == "DTPicker2" && change) DTPicker2_Change();
  else if (control.name == "DTPicker2" && click) DTPicker2_Click();
  else if (control.name == "OKButton" && click) OKButton_Click();
  else if (control.name == "CancelButton" && click) CancelButton_Click();
}

void ShowDateRangeDialog() {
  ComponentGlobals& globals = Globals();
  // The form object is made once and kept in the globals, so later calls show the same one.
  if (!globals.Dialog) globals.Dialog = std::make_shared<DateRangeDialog>();
  automation::Apartment::Current().ui().ShowModal(*globals.Dialog);
}

bool EnsureReportDateRange() {
  if (DateRange::Current().IsUsable()) return true;
  ShowDateRangeDialog();
  return DateRange::Current().IsUsable();
}

}  // namespace tw::forms
