// tagwright invoke: plays Office picking a verb on a tag.
#include <iostream>

#include "automation/apartment.h"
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

HostDocument OpenHost(const InvokeOptions& options) {
  if (options.app == "word") return OpenWordDocument(options.text, options.document, options.force);
  if (options.app == "excel") return OpenExcelWorkbook(options.text, options.workbook, options.csv, options.force);
  // Any other host: Office hands over its own name; the target is a Word
  // range, so only the name differs.
  HostDocument host = OpenWordDocument(options.text, options.document, options.force);
  host.application_name = options.app;
  return host;
}

constexpr int32_t kContactDetailsVerb = 8;

// Verb 8 writes nothing and says nothing when no contact matches (as in
// Office); since tags are mostly company names while it searches contact
// names, the command says what happened. It found none when it wrote no
// first cell of its form ("D13") and showed no message (a failed log-on).
void NoteContactDetailsFoundNone(const std::string& tag) {
  bool wrote_details = false, showed_message = false;
  for (const automation::TranscriptEvent& event : automation::Apartment::Current().transcript().events()) {
    const automation::Variant* address = event.Find("address");
    wrote_details = wrote_details || (event.kind == "cells_written" && address && address->ToString() == "$D$13");
    showed_message = showed_message || event.kind == "message_box";
  }
  if (wrote_details || showed_message) return;
  std::cerr << "tagwright: note: Contact Details found no ACT! contact for \"" << tag
            << "\", so nothing was written: it looks the tag's text up among the contacts' names (the Contact "
               "field), not their companies; for the tags link and korvane it takes the contact ACT! shows.\n";
}

}  // namespace

nlohmann::ordered_json ErrorJson(const automation::AutomationError& error) { return ErrorMember(error); }

int RunInvoke(const GlobalOptions& global, const InvokeOptions& options) {
  HostSession session(global);
  return RunInvoke(session, options);
}

int RunInvoke(HostSession& session, const InvokeOptions& options) {
  const HostDocument host = OpenHost(options);
  auto action = automation::QueryInterface<automation::ISmartTagAction>(session.Action(), "ISmartTagAction");
  auto properties = std::make_shared<automation::SmartTagPropertyBag>();
  const std::string xml = "<brisklet xmlns=\"my-company-com\">" + options.text + "</brisklet>";
  try {
    action->InvokeVerb(options.verb, host.application_name, host.target, properties, options.text, xml);
  } catch (const automation::AutomationError& error) {
    session.PrintTranscript({{"error", ErrorJson(error)}});
    throw;
  }
  if (options.verb == kContactDetailsVerb) NoteContactDetailsFoundNone(options.text);
  const std::string saved = SaveIfSaved(host);
  if (HasUnsavedChanges(host)) std::cerr << UnsavedChangesNote(options.csv) << "\n";
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();
  if (!saved.empty()) extra["saved"] = saved;
  session.PrintTranscript(extra);
  if (!session.global().json && !saved.empty()) std::cout << "saved: " << saved << "\n";
  return 0;
}

}  // namespace tw::app
