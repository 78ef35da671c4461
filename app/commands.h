// The commands of tagwright. Each returns the process exit code; errors are
// reported on stderr by the caller from the exceptions they throw.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report_options.h"

namespace tw::app {

class HostSession;

struct GlobalOptions {
  std::filesystem::path home;  // empty: $TAGWRIGHT_HOME, else DefaultHome()
  bool json = false;
  std::optional<std::filesystem::path> answers;  // --answers FILE
  bool open_urls = false;  // --open-urls: navigations open in the desktop's browser
};

struct InitOptions {
  bool force = false;  // replace list files that are already there
  bool demo = false;   // make the demo ACT! databases; the lists come from them
  // With demo: Demo.dbf is a generated database of 2,000 contacts with this
  // many sales, notes/history items and activities each.
  std::optional<int32_t> records;
};
int RunInit(const GlobalOptions& global, const InitOptions& options);

struct RecognizeOptions {
  std::optional<std::string> text;  // absent: read standard input
};
int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options);
// The same with the recognizer `recognizer` (a session's, kept across lines).
int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options,
                 const automation::ObjectRef& recognizer);

struct InvokeOptions {
  int32_t verb = 0;
  std::string app = "word";  // word, excel, or an application name as given
  std::string text;
  std::optional<std::filesystem::path> document;  // Word: opened from, or saved at, this path
  std::optional<std::filesystem::path> workbook;  // Excel: saved at this path
  std::optional<std::filesystem::path> csv;       // Excel: the sheet's contents, never written
  bool force = false;  // replace a file at --document or --workbook that cannot be opened
};
int RunInvoke(const GlobalOptions& global, const InvokeOptions& options);
int RunInvoke(HostSession& session, const InvokeOptions& options);

struct CallOptions {
  std::string method;                  // empty only with `list`
  std::vector<std::string> values;     // the parameters in order, after the method
  std::vector<std::string> arguments;  // NAME=VALUE
  bool recognizer = false;             // --recognizer: the recognizer's members, not the action's
  bool list = false;                   // --list: print the members and their parameters
  std::optional<std::string> app;      // excel, word or outlook: passed as oex
  std::optional<std::filesystem::path> workbook;
  std::optional<std::filesystem::path> csv;
  bool force = false;  // replace a file at --workbook or --output
  ReportOptions report;  // --text, --from, --to, --all-dates, --output
};
int RunCall(const GlobalOptions& global, const CallOptions& options);
int RunCall(HostSession& session, const CallOptions& options);

struct PromoteOptions {
  bool yes = false;  // replace without asking
};
// Copies the written lists (the "ZM" names) over the read ones ("KV").
int RunListsPromote(const GlobalOptions& global, const PromoteOptions& options);
// Writes the database list the component reads: the database the actions
// open (an ACT! database path, or an ODBC connection string).
int RunListsSetDatabase(const GlobalOptions& global, const std::string& database);

// Prints the tag's menu as Office asks for it: caption, verb count, verbs.
int RunMenu(const GlobalOptions& global);
// The same with the action object `action` (a session's, kept across lines).
int RunMenu(const GlobalOptions& global, const automation::ObjectRef& action);

struct ImportOptions {
  std::filesystem::path database;  // the new ACT! database
  // The CSV file of each table, by option name: "contacts", "products",
  // "sales", "notes", "activities"; an empty path is not given.
  std::map<std::string, std::filesystem::path> files;
  bool multi_user = false;
  bool force = false;  // replace a file already at `database`
};
// Makes a new ACT! database from CSV files; refused rows are reported, not
// imported. Throws, leaving no file, when a file cannot be read or matched.
int RunImport(const GlobalOptions& global, const ImportOptions& options);

// The home the commands work on: --home, else $TAGWRIGHT_HOME, else
// DefaultHome(). Throws std::runtime_error when there is none.
std::filesystem::path ResolveHome(const GlobalOptions& global);
// The home of a user who names none: $XDG_DATA_HOME/tagwright, else
// ~/.local/share/tagwright. Throws std::runtime_error, saying to give
// --home, when neither variable is set.
std::filesystem::path DefaultHome();

}  // namespace tw::app
