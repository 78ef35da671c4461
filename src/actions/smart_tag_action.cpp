/*
 * Answers Office's smart tag questions for a single tag type and also publishes the action
 * procedures to late-bound callers. Office's path takes captions and names from the verb table
 * through FindVerb, and InvokeVerb hands its arguments to DispatchVerb unchanged. The automation
 * path goes through Members, where most entries use AddProcedure to bind the call's arguments by
 * reference. A late-bound call does not pass through DispatchVerb, so its host and saved-document
 * checks do not run there, and dbName comes from the caller instead of the thread's gDbName.
 */
#include "actions/smart_tag_action.h"

#include "actions/procedures.h"
#include "actions/verb_dispatch.h"
#include "actions/verb_table.h"
#include "officelinks/pivot_table.h"
#include "component_globals.h"
#include "component_identity.h"
#include "recognition/list_files.h"

namespace tw::actions {

// A later provider on the same thread keeps a name that is already set, including one a verb's
// procedure assigned through dbName.
SmartTagActionMeridel::SmartTagActionMeridel(const std::filesystem::path& component_folder) {
  if (Globals().gDbName.empty()) Globals().gDbName = recognition::LoadDatabaseName(component_folder);
}

std::string SmartTagActionMeridel::ProgId() { return kActionProgId; }
std::string SmartTagActionMeridel::Name(int32_t) { return "Dunmere site actions"; }
std::string SmartTagActionMeridel::Desc(int32_t) { return "Provides actions for certain Korvane names"; }
int32_t SmartTagActionMeridel::SmartTagCount() { return 1; }

std::string SmartTagActionMeridel::SmartTagName(int32_t smart_tag_id) {
  return smart_tag_id == 1 ? kSmartTagType : "";
}

std::string SmartTagActionMeridel::SmartTagCaption(int32_t, int32_t) { return "Korvane For Tessera"; }

int32_t SmartTagActionMeridel::VerbCount(std::string_view smart_tag_name) {
  return smart_tag_name == kSmartTagType ? 1 : 0;
}

// The index doubles as the ID, so index 1 leads to the table's "Link to Contact". The table's IDs
// must therefore keep starting at 1.
int32_t SmartTagActionMeridel::VerbID(std::string_view, int32_t verb_index) { return verb_index; }

// An ID outside the table, such as 0 or 10, gives an empty caption and raises no error.
std::string SmartTagActionMeridel::VerbCaptionFromID(int32_t verb_id, std::string_view, int32_t) {
  const Verb* verb = FindVerb(verb_id);
  return verb ? std::string(verb->caption) : std::string();
}

std::string SmartTagActionMeridel::VerbNameFromID(int32_t verb_id) {
  const Verb* verb = FindVerb(verb_id);
  return verb ? std::string(verb->name) : std::string();
}

void SmartTagActionMeridel::InvokeVerb(int32_t verb_id, std::string_view application_name,
                                       const automation::ObjectRef& target, const automation::ObjectRef& properties,
                                       std::string_view text, std::string_view xml) {
  DispatchVerb(verb_id, application_name, target, properties, text, xml);
}

namespace {

using automation::CallArgs;
using automation::Variant;
using Table = automation::MemberTable<SmartTagActionMeridel>;

// The order must match ProcedureArguments::From, which reads a[0] to a[6] by position. dbName must
// stay last, because Members drops the last name to build the pivot table's list.
const std::vector<std::string> kCommonParameters = {"VerbID", "ApplicationName", "oex", "Properties",
                                                     "text",   "XML",             "dbName"};

// The function pointer is captured by value because the table outlives this call. The argument
// bundle holds references into the call's arguments, so whatever the procedure assigns lands
// there.
void AddProcedure(Table& table, const char* name, Procedure procedure) {
  table.Method(name, kCommonParameters, [procedure](SmartTagActionMeridel&, const CallArgs& a) {
    ProcedureArguments arguments = ProcedureArguments::From(a);
    return Variant(procedure(arguments));
  });
}

// A reference member must bind to something, so dbName is tied to a[5], the XML argument. A write
// to dbName in this call would change XML.
std::string InsertPivotTableMethod(const CallArgs& a) {
  ProcedureArguments arguments{a[0], a[1], a[2], a[3], a[4], a[5], a[5]};
  // The pivot table's list has no dbName: its seventh parameter is strSql.
  return officelinks::InsertPivotTable(arguments, {a[6], a[7], a[8], a[9], a[10], a[11]});
}

}  // namespace

// The default interface, in its published order.
const automation::MemberTable<SmartTagActionMeridel>& SmartTagActionMeridel::Members() {
  static const Table table = [] {
    Table t;
    // Six common names remain without dbName and six pivot names follow, twelve in all. That puts
    // strSql at a[6] and strDatafield at a[11], as InsertPivotTableMethod reads them.
    std::vector<std::string> pivot_parameters(kCommonParameters.begin(), kCommonParameters.end() - 1);
    for (const char* name : {"strSql", "strPagefield", "strRowfield1", "strRowfield2", "strColfield", "strDatafield"}) {
      pivot_parameters.emplace_back(name);
    }
    t.Method("InsertPivotTable", pivot_parameters,
             [](SmartTagActionMeridel&, const CallArgs& a) { return Variant(InsertPivotTableMethod(a)); });
    t.Method("ExportRegCode", {}, [](SmartTagActionMeridel&, const CallArgs&) {
      taglists::ExportRegCode();
      return Variant();
    });
    t.Method("OpenExchange_Calendar", {}, [](SmartTagActionMeridel&, const CallArgs&) {
      officelinks::OpenExchange_Calendar();
      return Variant();
    });
    AddProcedure(t, "GetSalesdata", act::GetSalesdata);
    // Registered by hand because it takes one argument and returns a bool, which does not fit the
    // Procedure signature.
    t.Method("Login", {"objDatabase"},
             [](SmartTagActionMeridel&, const CallArgs& a) { return Variant(act::Login(a[0])); });
    AddProcedure(t, "GetContactdata", act::GetContactdata);
    t.Method("ExportACTCode", {}, [](SmartTagActionMeridel&, const CallArgs&) {
      taglists::ExportACTCode();
      return Variant();
    });
    AddProcedure(t, "GetNotesHistorydata", act::GetNotesHistorydata);
    AddProcedure(t, "GetActivitydata", act::GetActivitydata);
    AddProcedure(t, "GetWebdata", act::GetWebdata);
    AddProcedure(t, "GetContactActdata", act::GetContactActdata);
    AddProcedure(t, "GetSalesdataWord", act::GetSalesdataWord);
    t.Method("GetCurrentActdata", {},
             [](SmartTagActionMeridel&, const CallArgs&) { return Variant(act::GetCurrentActdata()); });
    AddProcedure(t, "GetProductPickList", act::GetProductPickList);
    AddProcedure(t, "AddNotesHistorydata", act::AddNotesHistorydata);
    AddProcedure(t, "AddSalesdata", act::AddSalesdata);
    AddProcedure(t, "AddOutLookdata", officelinks::AddOutLookdata);
    AddProcedure(t, "AddOutLookWorddata", officelinks::AddOutLookWorddata);
    AddProcedure(t, "AddOutLookExceldata", officelinks::AddOutLookExceldata);
    return t;
  }();
  return table;
}

}  // namespace tw::actions
