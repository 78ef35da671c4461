// What `tagwright call` adds for the four reports (GetSalesdata,
// GetSalesdataWord, GetNotesHistorydata, GetActivitydata): the tag's text
// as --text, the date range given on the command line instead of asked for,
// the host the report goes into, and the saved result. The component itself
// asks for the range with its "Date Range" dialog while none is set on the
// thread; the options answer that dialog as a person would, so the
// component knows nothing of the command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "automation/form_input.h"

namespace CLI {
class App;
}

namespace tw::app {

struct CallOptions;

struct ReportOptions {
  std::optional<std::string> text;   // --text T: the `text` parameter
  std::optional<std::string> from;   // --from DATE
  std::optional<std::string> to;     // --to DATE
  bool all_dates = false;            // --all-dates
  std::optional<std::filesystem::path> output;  // --output PATH
};

// Adds --text, --from, --to, --all-dates and --output to the call command.
void AddReportOptions(CLI::App& call_command, ReportOptions& options);

// True for the four report methods (names compared as COM compares them).
bool IsReportMethod(std::string_view method);

// The call as it runs: --text becomes the `text` argument, and a report
// without --app goes into a new Excel workbook (Word for GetSalesdataWord).
// Throws std::runtime_error for --from without --to or the reverse, either
// with --all-dates, a date that does not read as one, an --output file that
// exists without --force, or these options given to a method that is no
// report.
CallOptions WithReportDefaults(const CallOptions& options);

// The Date Range dialog's input for the options: nothing when no range was
// given (the dialog then asks the person, or the --answers file), else
// OK at once for --all-dates, or both dates picked and OK.
std::vector<automation::FormStep> DateRangeDialogSteps(const ReportOptions& options);

// Makes the thread's user interface answer the next Date Range dialog with
// DateRangeDialogSteps; everything else is still asked as before. Call after
// the host session has set the interface.
void AnswerDateRangeDialog(const ReportOptions& options);

// After a report: saves the workbook as .xlsx or the document as HTML at
// --output, else at Output/<method>.xlsx or .html under `home` (the latest
// report of each kind, replaced on each run); a workbook the host keeps in
// a file (--workbook) is left to the host unless --output is given.
// Returns the path saved, nullopt when it saved nothing.
std::optional<std::filesystem::path> SaveReport(const CallOptions& options, const automation::ObjectRef& application,
                                                const std::filesystem::path& home);

}  // namespace tw::app
