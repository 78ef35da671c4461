// tagwright invoke: plays Office picking a verb on a tag.
#include <iostream>

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "commands.h"
#include "host_session.h"
#include "json_output.h"
#include "office_host.h"
#include "transcript_output.h"

namespace tw::app {

namespace {

constexpr const char* kActionProgId = "Orvello.SmartTagActionMeridel";

HostDocument OpenHost(const InvokeOptions& options) {
  if (options.app == "word") return OpenWordDocument(options.text, options.document, options.force);
  if (options.app == "excel") return OpenExcelWorkbook(options.text, options.workbook, options.csv, options.force);
  // Any other host: Office hands over its own name; the target is a Word
  // range, so only the name differs.
  HostDocument host = OpenWordDocument(options.text, options.document, options.force);
  host.application_name = options.app;
  return host;
}

}  // namespace

nlohmann::ordered_json ErrorJson(const automation::AutomationError& error) { return ErrorMember(error); }

int RunInvoke(const GlobalOptions& global, const InvokeOptions& options) {
  HostSession session(global);
  const HostDocument host = OpenHost(options);
  auto action = automation::QueryInterface<automation::ISmartTagAction>(automation::CreateObject(kActionProgId),
                                                                        "ISmartTagAction");
  auto properties = std::make_shared<automation::SmartTagPropertyBag>();
  const std::string xml = "<brisklet xmlns=\"my-company-com\">" + options.text + "</brisklet>";
  try {
    action->InvokeVerb(options.verb, host.application_name, host.target, properties, options.text, xml);
  } catch (const automation::AutomationError& error) {
    session.PrintTranscript({{"error", ErrorJson(error)}});
    throw;
  }
  const std::string saved = SaveIfSaved(host);
  if (HasUnsavedChanges(host)) std::cerr << UnsavedChangesNote(options.csv) << "\n";
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  if (!saved.empty()) extra["saved"] = saved;
  session.PrintTranscript(extra);
  if (!global.json && !saved.empty()) std::cout << "saved: " << saved << "\n";
  return 0;
}

}  // namespace tw::app
