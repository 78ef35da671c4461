#include "actions/verb_dispatch.h"

#include <string>

#include "actions/procedures.h"
#include "automation/apartment.h"
#include "forms/odbc_logon_form.h"
#include "component_globals.h"
#include "outside/excel.h"
#include "outside/office_host.h"
#include "outside/word.h"

namespace tw::actions {

namespace {

using automation::ObjectRef;
using automation::Variant;

constexpr const char* kSaveMessage = "Please Save WorkBook Before Proceding !";
constexpr const char* kOtherHostMessage = "Cannot Attach From This Document !";

void ShowMessage(const char* text) {
  automation::ShowErrorMessage(text);
}

bool IsWordHost(std::string_view application_name) {
  return application_name.find("Word.Application") != std::string_view::npos;
}

bool IsExcelHost(std::string_view application_name) {
  return !IsWordHost(application_name) && application_name.find("Excel.Application") != std::string_view::npos;
}

// The dispatcher's copies of Office's arguments plus the object it passes as
// oex; a procedure may replace `oex`.
struct DispatchState {
  Variant verb_id;
  Variant application_name;
  Variant oex;
  Variant properties;
  Variant text;
  Variant xml;
  ObjectRef working_application;

  // Calls `procedure` with the copies and the thread's gDbName as dbName,
  // which stands for gDbName itself: an assignment to dbName reaches
  // gDbName, also when the procedure fails part-way, while a value put into
  // gDbName directly meanwhile (by the connection dialog of a log-on) stays
  // when dbName was left alone.
  void Call(Procedure procedure) {
    ComponentGlobals& globals = Globals();
    Variant db_name(globals.gDbName);
    ProcedureArguments arguments{verb_id, application_name, oex, properties, text, xml, db_name};
    struct WriteBack {
      const std::string passed;
      Variant& from;
      std::string& to;
      ~WriteBack() {
        if (from.IsString() && from.StringRef() != passed) to = from.StringRef();
      }
    } write_back{globals.gDbName, db_name, globals.gDbName};
    procedure(arguments);
  }
};

// Verbs 4, 5, 6 and 8 work on Excel: the host's own, or for Word a new
// workbook in Excel's application from its application-global object.
// False when the dispatcher must return at once (the save message).
bool RunOnExcel(DispatchState& state, bool needs_saved_workbook, Procedure procedure, const ObjectRef& target) {
  outside::ExcelApplication excel;
  if (IsWordHost(state.application_name.StringRef())) {
    ComponentGlobals& globals = Globals();
    if (!globals.gExcelGlobal) globals.gExcelGlobal = outside::CreateExcelGlobal();
    excel = outside::ExcelApplicationOfGlobal(globals.gExcelGlobal);
    state.working_application = excel.object();
    excel.AddWorkbook();
    excel.SetVisible(true);
  } else {
    state.working_application = outside::ApplicationOfTarget(target);
    excel = outside::ExcelApplication(state.working_application);
  }
  if (needs_saved_workbook && excel.ActiveWorkbook().Path().empty()) {
    ShowMessage(kSaveMessage);
    return false;
  }
  state.oex = Variant(excel.object());
  state.Call(procedure);
  return true;
}

}  // namespace

void DispatchVerb(int32_t verb_id, std::string_view application_name, const ObjectRef& target,
                  const ObjectRef& properties, std::string_view text, std::string_view xml) {
  DispatchState state{verb_id, Variant(application_name), Variant::Nothing(), Variant(properties),
                      Variant(text), Variant(xml), nullptr};
  bool called = false;
  switch (verb_id) {
    case 1:
      if (IsWordHost(application_name)) {
        state.working_application = outside::ApplicationOfTarget(target);
        const outside::WordApplication word(state.working_application);
        if (word.ActiveDocument().Path().empty()) return ShowMessage(kSaveMessage);
        state.oex = Variant(word.object());
        state.Call(officelinks::AddOutLookWorddata);
      } else if (IsExcelHost(application_name)) {
        state.working_application = outside::ApplicationOfTarget(target);
        const outside::ExcelApplication excel(state.working_application);
        if (excel.ActiveWorkbook().Path().empty()) return ShowMessage(kSaveMessage);
        state.oex = Variant(excel.object());
        state.Call(officelinks::AddOutLookExceldata);
      } else {
        return ShowMessage(kOtherHostMessage);
      }
      called = true;
      break;
    case 2:
      // The generator runs whether the dialog was confirmed or cancelled.
      forms::ShowConnectionDialog();
      taglists::ExportRegCode();
      break;
    case 4:
      if (!RunOnExcel(state, false, act::GetProductPickList, target)) return;
      called = true;
      break;
    case 5:
      if (!RunOnExcel(state, true, act::AddNotesHistorydata, target)) return;
      called = true;
      break;
    case 6:
      if (!RunOnExcel(state, true, act::AddSalesdata, target)) return;
      called = true;
      break;
    case 8:
      if (!RunOnExcel(state, false, act::GetContactdata, target)) return;
      called = true;
      break;
    case 7: state.Call(act::GetWebdata); called = true; break;
    case 9: state.Call(act::GetContactActdata); called = true; break;
    default: break;  // 3 and unknown verbs do nothing
  }
  // The procedure may have replaced oex; what it holds now is made visible.
  if (called) state.working_application = state.oex.IsNothing() ? nullptr : state.oex.ToObject();
  if (state.working_application) outside::SetApplicationVisible(state.working_application);
}

}  // namespace tw::actions
