/*
 * Carries a report call's options through three stages: checked and turned into arguments before
 * the call, played into the Date Range dialog during it, and used to save the result afterwards.
 * WithReportDefaults must run first, because the later steps rely on its checks that the dates
 * come in pairs and can be read. AnswerDateRangeDialog has to precede the component's call, and
 * SaveReport follows it. The method name steers each stage: it decides whether the options apply
 * at all, and whether Word or Excel holds the report.
 */
#include "report_options.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "automation/apartment.h"
#include "automation/form.h"
#include "automation/scripted_ui.h"
#include "automation/terminal_io.h"
#include "automation/terminal_ui.h"
#include "automation/ui_recording.h"
#include "automation/vb_dates.h"
#include "commands.h"

namespace tw::app {

namespace {

using automation::FormAction;
using automation::FormStep;

constexpr const char* kDialogName = "Dialog";
constexpr const char* kWordReport = "GetSalesdataWord";
constexpr const char* kReportMethods[] = {"GetSalesdata", kWordReport, "GetNotesHistorydata", "GetActivitydata"};

// One date alone already counts, so a lone --from given to a method that is no report is refused
// too.
bool GivesRange(const ReportOptions& options) { return options.all_dates || options.from || options.to; }

bool IsWordReport(std::string_view method) { return automation::SameName(method, kWordReport); }

// Where the report is saved: --output, else Output/<method> under `home`;
// ".html" (GetSalesdataWord) or ".xlsx" added when there is no extension.
std::filesystem::path ReportPath(const CallOptions& options, const std::filesystem::path& home) {
  // With home /h, GetActivitydata goes to /h/Output/GetActivitydata.xlsx. An --output of march
  // becomes march.xlsx, or march.html for the Word report, while an extension already there is
  // kept whatever it is.
  std::filesystem::path path = options.report.output.value_or(home / "Output" / options.method);
  if (path.extension().empty()) path += IsWordReport(options.method) ? ".html" : ".xlsx";
  return std::filesystem::absolute(path);
}

void CheckDate(const std::string& option, const std::string& text) {
  if (!automation::ParseVbDate(text)) {
    throw std::runtime_error(option + " takes a date such as 3/1/2026 or 2026-03-01, not \"" + text + "\"");
  }
}

// The reports take the records from the first day through the last; a
// range given the wrong way round is no error to them, just empty.
void WarnIfReversed(const std::string& from, const std::string& to) {
  // Both texts must have passed CheckDate, since the parsed results are dereferenced untested.
  // Equal days are a valid one-day range; 3/5/2026 to 3/1/2026 only draws the warning, and the
  // call goes on.
  const double first = automation::DatePart(*automation::ParseVbDate(from));
  const double last = automation::DatePart(*automation::ParseVbDate(to));
  if (first <= last) return;
  std::cerr << "tagwright: warning: --from " << from << " comes after --to " << to
            << ", so no record falls in the range and the report lists none; give the earlier day with --from\n";
}

// A person at the terminal whose answers to the Date Range dialog were
// given on the command line: that dialog takes them, all else is asked.
class PresetDialogInterface : public automation::UserInterface {
 public:
  PresetDialogInterface(std::shared_ptr<automation::UserInterface> person, std::vector<FormStep> steps)
      : person_(std::move(person)), steps_(std::move(steps)) {}

  automation::MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override {
    return person_->MessageBox(prompt, style, title);
  }
  void ShowModal(automation::Form& form) override {
    // The steps serve one dialog only: other forms, and a second one of the same name, go to the
    // person.
    if (form.name() != kDialogName || used_) return person_->ShowModal(form);
    used_ = true;
    form.Load();
    for (const FormStep& step : steps_) {
      // A step can unload the form, as a click on OK may; the steps left over are then dropped
      // rather than applied to a form that is gone.
      if (!form.loaded()) break;
      automation::ApplyFormStep(form, step);
    }
    // The steps bypass person_, so the form is recorded here.
    recorder_.RecordForm(form, true);
    if (form.loaded()) person_->ShowModal(form);  // not expected: the steps end with OK
  }
  void ShowModeless(automation::Form& form) override { person_->ShowModeless(form); }
  std::string ChooseOpenFile(const automation::OpenFileRequest& request) override {
    return person_->ChooseOpenFile(request);
  }
  void SetClipboardText(std::string_view text) override { person_->SetClipboardText(text); }
  void SetMousePointer(automation::MousePointer pointer) override { person_->SetMousePointer(pointer); }
  void DoEvents() override { person_->DoEvents(); }

 private:
  std::shared_ptr<automation::UserInterface> person_;
  std::vector<FormStep> steps_;
  bool used_ = false;
  automation::UiRecorder recorder_;
};

}  // namespace

void AddReportOptions(CLI::App& call_command, ReportOptions& options) {
  call_command.add_option("--text", options.text, "Reports: the text that names the contacts (the text parameter)")
      ->type_name("TEXT");
  CLI::Option* from = call_command.add_option("--from", options.from, "Reports: the first day of the date range")
                          ->type_name("DATE");
  CLI::Option* to =
      call_command.add_option("--to", options.to, "Reports: the last day of the date range")->type_name("DATE");
  CLI::Option* all = call_command.add_flag("--all-dates", options.all_dates, "Reports: take every date");
  // The parser itself rejects a date together with --all-dates; that --from and --to come as a
  // pair is checked later, in WithReportDefaults.
  from->excludes(all);
  to->excludes(all);
  call_command.add_option("--output", options.output,
                          "Reports: save the workbook (.xlsx) or document (.html) here; default "
                          "Output/<method> under the home")
      ->type_name("PATH");
}

bool IsReportMethod(std::string_view method) {
  for (const char* report : kReportMethods) {
    if (automation::SameName(method, report)) return true;
  }
  return false;
}

// Works on a copy, so the caller's options stay as they were typed. A method that is no report
// passes through unchanged, or throws if it was given any report option.
CallOptions WithReportDefaults(const CallOptions& options) {
  CallOptions effective = options;
  const ReportOptions& report = options.report;
  if (!IsReportMethod(options.method)) {
    if (report.text || GivesRange(report) || report.output) {
      throw std::runtime_error("--text, --from, --to, --all-dates and --output are for the reports (" +
                               std::string("GetSalesdata, GetSalesdataWord, GetNotesHistorydata, GetActivitydata") +
                               "), not " + options.method);
    }
    return effective;
  }
  // Past this check both dates are present or neither is, which DateRangeDialogSteps depends on:
  // it treats a lone date as no range.
  if (report.from.has_value() != report.to.has_value()) {
    throw std::runtime_error("--from and --to go together: give both days of the range, or --all-dates");
  }
  if (report.output) {
    // ReportPath adds the extension before the test, so --output march is checked as march.xlsx,
    // the name SaveReport will use. The empty home has no effect because --output is set. Only an
    // explicit --output is checked; the default path is replaced without asking.
    const std::filesystem::path output = ReportPath(options, std::filesystem::path());
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(output, ignored)) && !options.force) {
      throw std::runtime_error(output.string() + " already exists; give --output a new path, or add --force to " +
                               "replace it");
    }
  }
  if (report.from) CheckDate("--from", *report.from);
  if (report.to) CheckDate("--to", *report.to);
  if (report.from && report.to) WarnIfReversed(*report.from, *report.to);
  if (report.text) effective.arguments.push_back("text=" + *report.text);
  // An --app given by the user wins over the report's usual application.
  if (!effective.app) effective.app = IsWordReport(options.method) ? "word" : "excel";
  return effective;
}

// The order matters: for 3/1/2026 to 3/31/2026 the start is picked and clicked, then the end is
// picked, and OK comes last because it finishes the dialog. An empty result means the dialog is
// left unanswered.
std::vector<FormStep> DateRangeDialogSteps(const ReportOptions& options) {
  if (options.all_dates) return {{FormAction::kClick, "OKButton", -1, ""}};
  if (!options.from || !options.to) return {};
  // The click makes the start count even when it is the day the picker
  // already shows, which fires no change.
  return {{FormAction::kDate, "DTPicker1", -1, *options.from},
          {FormAction::kClick, "DTPicker1", -1, ""},
          {FormAction::kDate, "DTPicker2", -1, *options.to},
          {FormAction::kClick, "OKButton", -1, ""}};
}

void AnswerDateRangeDialog(const ReportOptions& options) {
  std::vector<FormStep> steps = DateRangeDialogSteps(options);
  // With no range given the current interface stays in place, so the dialog is asked as usual.
  if (steps.empty()) return;
  automation::Apartment& apartment = automation::Apartment::Current();
  // A scripted interface has its own queue of form input, so the steps join it and the interface
  // stays. Otherwise the thread's interface is replaced by one that wraps a fresh terminal
  // interface, prompting on standard error so that standard output is left for results.
  if (auto* scripted = dynamic_cast<automation::ScriptedUserInterface*>(&apartment.ui())) {
    scripted->QueueFormInput(kDialogName, std::move(steps));
    return;
  }
  // The host session gave the thread a person at the terminal.
  auto person = std::make_shared<automation::TerminalUserInterface>(std::cin, std::cerr,
                                                                    automation::StandardInputIsTerminal());
  apartment.SetUserInterface(std::make_shared<PresetDialogInterface>(std::move(person), std::move(steps)));
}

std::optional<std::filesystem::path> SaveReport(const CallOptions& options, const automation::ObjectRef& application,
                                                const std::filesystem::path& home) {
  if (!IsReportMethod(options.method) || !application) return std::nullopt;
  const bool word = IsWordReport(options.method);
  const automation::ObjectRef document =
      automation::CallObject(application, word ? "ActiveDocument" : "ActiveWorkbook");
  // A workbook saved before the call (--workbook) was saved again by the host.
  if (!options.report.output && options.workbook) return std::nullopt;
  const std::filesystem::path path = ReportPath(options, home);
  // Makes the missing folders, such as Output on a first run; existing ones are no error. The path
  // is absolute, so it has a parent to create.
  std::filesystem::create_directories(path.parent_path());
  automation::Call(document, "SaveAs", {path.string()});
  return path;
}

}  // namespace tw::app
