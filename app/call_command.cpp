// tagwright call: an automation client calling a public method of the
// action class by name.
#include <iostream>
#include <map>

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "automation/vb_conversions.h"
#include "call_output.h"
#include "commands.h"
#include "host_session.h"
#include "office_host.h"
#include "recognition/list_files.h"
#include "transcript_output.h"

namespace tw::app {

nlohmann::ordered_json ErrorJson(const automation::AutomationError& error);

namespace {

using automation::Variant;

constexpr const char* kActionProgId = "Orvello.SmartTagActionMeridel";

// NAME=VALUE; a value that reads as a whole number is passed as a Long.
std::pair<std::string, Variant> ParseArgument(const std::string& argument) {
  const auto equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw std::runtime_error("--arg takes NAME=VALUE, not \"" + argument + "\"");
  }
  std::string value = argument.substr(equals + 1);
  if (!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos && value.size() < 10) {
    return {argument.substr(0, equals), Variant(static_cast<int32_t>(std::stol(value)))};
  }
  return {argument.substr(0, equals), Variant(value)};
}

// The application passed as oex; the document or workbook it holds is saved
// again after the call when it has a path.
std::optional<HostDocument> StartApplication(const CallOptions& options) {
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
  if (automation::SameName(parameter, "VerbID")) return Variant(0);
  if (automation::SameName(parameter, "ApplicationName") || automation::SameName(parameter, "text") ||
      automation::SameName(parameter, "XML")) {
    return Variant("");
  }
  if (automation::SameName(parameter, "oex")) return Variant(application);
  if (automation::SameName(parameter, "Properties")) {
    return Variant(automation::ObjectRef(std::make_shared<automation::SmartTagPropertyBag>()));
  }
  if (automation::SameName(parameter, "dbName")) {
    // The database the home's list names, as the verbs pass it.
    try {
      return Variant(recognition::LoadDatabaseName(home));
    } catch (const automation::AutomationError&) {
      return Variant("");
    }
  }
  return std::nullopt;
}

}  // namespace

int RunCall(const GlobalOptions& global, const CallOptions& call_options) {
  const CallOptions options = WithReportDefaults(call_options);
  HostSession session(global);
  AnswerDateRangeDialog(options.report);
  const automation::ObjectRef action = automation::CreateObject(kActionProgId);
  const auto parameters = action->ParameterNames(options.method);
  if (!parameters) {
    throw std::runtime_error("the action class has no method \"" + options.method +
                             "\"; see tagwright call --help for the list");
  }
  std::map<std::string, Variant> given;
  for (const std::string& argument : options.arguments) {
    auto [name, value] = ParseArgument(argument);
    const auto known = std::find_if(parameters->begin(), parameters->end(), [&wanted = name](const std::string& p) {
      return automation::SameName(p, wanted);
    });
    if (known == parameters->end()) {
      throw std::runtime_error(options.method + " has no parameter \"" + name + "\"");
    }
    given[*known] = value;
  }
  const std::optional<HostDocument> host = StartApplication(options);
  const automation::ObjectRef application = host ? host->application : nullptr;
  // Every argument goes by reference, so what the method assigns shows.
  std::vector<Variant> values;
  std::vector<std::string> names;
  for (const std::string& parameter : *parameters) {
    if (given.count(parameter)) {
      values.push_back(given[parameter]);
    } else if (auto fallback = DefaultFor(parameter, application, ResolveHome(global))) {
      values.push_back(*fallback);
    } else {
      break;  // the method raises "argument not optional" naming it
    }
    names.push_back(parameter);
  }
  automation::Arguments arguments;
  for (Variant& value : values) arguments.Ref(value);

  Variant result;
  try {
    result = automation::Call(action, options.method, arguments);
  } catch (const automation::AutomationError& error) {
    session.PrintTranscript({{"error", ErrorJson(error)}});
    throw;
  }
  nlohmann::ordered_json extra;
  extra["result"] = ToJson(result);
  if (host && host->target) {
    if (const std::string saved = SaveIfSaved(*host); !saved.empty()) extra["saved"] = saved;
  }
  if (const auto saved = SaveReport(options, application, ResolveHome(global))) {
    extra["saved"] = saved->string();
  } else if (host && HasUnsavedChanges(*host)) {
    std::cerr << UnsavedChangesNote(options.csv) << "\n";
  }
  nlohmann::ordered_json by_reference = nlohmann::ordered_json::object();
  for (size_t i = 0; i < names.size(); ++i) {
    if (values[i].IsObject()) continue;
    by_reference[names[i]] = ToJson(values[i]);  // a connection string shows no password
  }
  extra["arguments"] = by_reference;
  session.PrintTranscript(extra);
  if (!global.json) PrintCallOutcome(std::cout, extra["result"], by_reference);
  return 0;
}

}  // namespace tw::app
