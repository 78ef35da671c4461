// tagwright call: an automation client calling a public method of the
// action class by name.
#include <iostream>
#include <map>

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "automation/vb_conversions.h"
#include "call_arguments.h"
#include "call_output.h"
#include "commands.h"
#include "host_session.h"
#include "office_host.h"
#include "recognition/list_files.h"
#include "transcript_output.h"

namespace tw::app {

// Declared outside the unnamed namespace, so it names the tw::app function with external linkage
// and not one local to this unit.
nlohmann::ordered_json ErrorJson(const automation::AutomationError& error);

namespace {

using automation::Variant;

// The application passed as oex; the document or workbook it holds is saved
// again after the call when it has a path.
std::optional<HostDocument> StartApplication(const CallOptions& options) {
  // No application is a valid choice: the call then runs with a null object for oex.
  if (!options.app) return std::nullopt;
  if (*options.app == "excel") return OpenExcelWorkbook("", options.workbook, options.csv, options.force);
  if (*options.app == "word") return OpenWordDocument("", std::nullopt, options.force);
  if (*options.app == "outlook") {
    HostDocument outlook;
    outlook.application = automation::CreateObject("Outlook.Application");
    return outlook;
  }
  throw std::runtime_error("--app takes excel, word or outlook, not \"" + *options.app + "\"");
}

// What an automation client passes for the common parameters it leaves out.
std::optional<Variant> DefaultFor(const std::string& parameter, const automation::ObjectRef& application,
                                  const std::filesystem::path& home) {
  // Names are compared by SameName, so a method may spell a parameter its own way. A given value
  // takes precedence; RunCall asks here only for parameters that have none.
  if (automation::SameName(parameter, "VerbID")) return Variant(0);
  if (automation::SameName(parameter, "ApplicationName") || automation::SameName(parameter, "text") ||
      automation::SameName(parameter, "XML")) {
    return Variant("");
  }
  if (automation::SameName(parameter, "oex")) return Variant(application);
  if (automation::SameName(parameter, "Properties")) {
    // A new bag for each call, so no properties carry over from an earlier one.
    return Variant(automation::ObjectRef(std::make_shared<automation::SmartTagPropertyBag>()));
  }
  if (automation::SameName(parameter, "dbName")) {
    // The database the home's list names, as the verbs pass it.
    try {
      return Variant(recognition::LoadDatabaseName(home));
    } catch (const automation::AutomationError&) {
      // A database name that cannot be loaded does not stop the call; the method gets an empty
      // text instead.
      return Variant("");
    }
  }
  // Tells RunCall that nothing can stand in for this parameter, which ends its argument list
  // there.
  return std::nullopt;
}

}  // namespace

// Opens a session for this one call. The overload below takes a session that the caller keeps.
int RunCall(const GlobalOptions& global, const CallOptions& call_options) {
  HostSession session(global);
  return RunCall(session, call_options);
}

// Runs one call from checks to output. Listings and identity members branch off first, then the
// method and its arguments are checked, and only then is an application started, so a mistyped
// name or argument opens no document. After the call come the saves, then the values the method
// left in its arguments, and last the printing, since the transcript takes all of these at once.
int RunCall(HostSession& session, const CallOptions& call_options) {
  const GlobalOptions& global = session.global();
  if (call_options.list) return PrintMemberList(session, call_options.recognizer);
  if (call_options.method.empty()) {
    throw std::runtime_error("give the name of the method to call (tagwright call --list lists them)");
  }
  // This has to come before the lookup of the method, because identity members are no part of the
  // default interface that ParameterNames answers for.
  if (call_options.recognizer || IsIdentityMember(call_options.method)) {
    return CallIdentityMember(session, call_options);
  }
  const CallOptions options = WithReportDefaults(call_options);
  AnswerDateRangeDialog(options.report);
  const automation::ObjectRef action = session.Action();
  const auto parameters = action->ParameterNames(options.method);
  if (!parameters) {
    throw std::runtime_error("the action class has no method \"" + options.method +
                             "\"; tagwright call --list lists the methods and their parameters");
  }
  const std::map<std::string, Variant> given = GivenArguments(options, *parameters);
  const std::optional<HostDocument> host = StartApplication(options);
  const automation::ObjectRef application = host ? host->application : nullptr;
  // Every argument goes by reference, so what the method assigns shows.
  std::vector<Variant> values;
  // Grows in step with values, so the same index names an argument and finds its value, also when
  // the loop ends early.
  std::vector<std::string> names;
  for (const std::string& parameter : *parameters) {
    if (auto found = given.find(parameter); found != given.end()) {
      values.push_back(found->second);
    } else if (auto fallback = DefaultFor(parameter, application, ResolveHome(global))) {
      values.push_back(*fallback);
    } else {
      break;  // the method raises "argument not optional" naming it
    }
    names.push_back(parameter);
  }
  automation::Arguments arguments;
  // A separate loop, run once values is complete: a push_back could move the elements and leave
  // earlier references dangling. For the same reason values must not change in size until the call
  // is over.
  for (Variant& value : values) arguments.Ref(value);

  Variant result;
  try {
    result = automation::Call(action, options.method, arguments);
  } catch (const automation::AutomationError& error) {
    // A failed call still prints its transcript, with the error in place of a result. The rethrow
    // leaves the message and the exit code to the caller, and nothing is saved.
    session.PrintTranscript({{"error", ErrorJson(error)}});
    throw;
  }
  nlohmann::ordered_json extra;
  extra["result"] = ToJson(result);
  if (host && host->target) {
    // An empty path means nothing was written, so "saved" is then left out.
    if (const std::string saved = SaveIfSaved(*host); !saved.empty()) extra["saved"] = saved;
  }
  // Follows the host's own save and uses the same "saved" key, so a report's path replaces the
  // document's. The note about unsaved changes is considered only when no report was saved, and it
  // goes to standard error to keep the output readable for programs.
  if (const auto saved = SaveReport(options, application, ResolveHome(global))) {
    extra["saved"] = saved->string();
  } else if (host && HasUnsavedChanges(*host)) {
    std::cerr << UnsavedChangesNote(options.csv) << "\n";
  }
  nlohmann::ordered_json by_reference = nlohmann::ordered_json::object();
  for (size_t i = 0; i < names.size(); ++i) {
    // Objects such as the application or the property bag are skipped. The values are read only
    // now, after the call, so they show what the method assigned.
    if (values[i].IsObject()) continue;
    by_reference[names[i]] = ToJson(values[i]);  // a connection string shows no password
  }
  extra["arguments"] = by_reference;
  session.PrintTranscript(extra);
  if (!global.json) PrintCallOutcome(std::cout, extra["result"], by_reference);
  return 0;
}

}  // namespace tw::app
