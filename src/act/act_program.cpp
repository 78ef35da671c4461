#include "act/act_program.h"

#include <thread>

#include "act/act_fields.h"
#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "automation/vb_conversions.h"
#include "component_globals.h"
#include "outside/act.h"

namespace tw::act {

namespace {

using automation::Variant;
using namespace std::chrono_literals;

thread_local std::chrono::milliseconds open_timeout = 15s;

constexpr int16_t kView = 1;
constexpr int16_t kShownContactField = 26;
constexpr int16_t kViewLookupMode = 2;
constexpr int16_t kCreateMode = 2;

// Shows "ACT! application is waiting" with Retry and Cancel when `busy`;
// true when the user cancels. Retry simply goes on.
bool ShownBusyAndCancelled(bool busy) {
  if (!busy) return false;
  return automation::Apartment::Current().ui().MessageBox("ACT! application is waiting", automation::msgbox::kRetryCancel,
                                                          "") == automation::MsgBoxResult::kCancel;
}

// Asks ACT! until it reports the database open, yielding between checks,
// within the thread's bound.
void WaitUntilOpen(const outside::ActApplication& app, const Variant& database) {
  const auto deadline = std::chrono::steady_clock::now() + open_timeout;
  for (int check = 0; !app.IsDbOpen(); ++check) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // An empty value asks for ACT!'s own current database, whose name only
      // ACT! knows; a connection string is named without its password.
      const std::string name = database.IsString() ? automation::MaskConnectionSecrets(database.StringRef()) : "";
      const std::string what = name.empty() ? "its current database" : "the database \"" + name + "\"";
      automation::Raise(automation::vberr::kAutomationError, "ACTOLE.APPOBJECT",
                        "ACT! did not open " + what + " within " +
                            automation::FormatVbNumber(open_timeout.count() / 1000.0) +
                            " seconds. Check that ACT! can open it, then try again.");
    }
    if (check > 100) {
      automation::Apartment::Current().ui().DoEvents();
      std::this_thread::sleep_for(10ms);
    }
  }
}

// Attaches to the running ACT! program once per thread. False when the user
// cancels the busy message.
bool AttachToActProgram(Variant& database) {
  ComponentGlobals& globals = Globals();
  if (!globals.gActApp) {
    const outside::ActApplication app = outside::ActApplication::Create();
    globals.gActApp = app.object();
    try {
      app.OpenDb(database);
      WaitUntilOpen(app, database);
    } catch (...) {
      // A program that never opened its database is not kept: the next
      // call starts ACT! afresh instead of failing on the half-made one.
      globals.gActApp = nullptr;
      throw;
    }
    globals.gActViews = app.Views().object();
  }
  return !ShownBusyAndCancelled(outside::ActViews(globals.gActViews).GetLastError() == outside::ActViews::kBusy);
}

}  // namespace

std::string GetCurrentActdata() {
  Variant empty;
  if (!AttachToActProgram(empty)) return {};
  ComponentGlobals& globals = Globals();
  const outside::ActViews views(globals.gActViews);
  outside::ActView view = views.GetView(kView);
  globals.gActView = view.object();
  // Both conditions are asked, as the busy state may come with a view.
  const bool no_view = view.IsNothing();
  const bool busy = views.GetLastError() == outside::ActViews::kBusy;
  if (no_view || busy) {
    if (ShownBusyAndCancelled(true)) return {};
    if (view.IsNothing()) {
      view = views.ObjViews().GetView(kView);
      globals.gActView = view.object();
    }
  }
  return view.GetField(kShownContactField);
}

std::string GetContactActdata(actions::ProcedureArguments& arguments) {
  if (!AttachToActProgram(arguments.dbName)) return {};
  Variant text(arguments.text.ToString());
  ComponentGlobals& globals = Globals();
  const outside::ActViews views(globals.gActViews);
  outside::ActView view = views.CreateEx(kView, "CL", kCreateMode);
  globals.gActView = view.object();
  const bool no_view = view.IsNothing();
  const bool busy = views.GetLastError() == outside::ActViews::kBusy;
  if (no_view || busy) {
    if (ShownBusyAndCancelled(true)) return {};
    if (view.IsNothing()) {
      view = views.CreateEx(kView, "CV", kCreateMode);
      globals.gActView = view.object();
    }
  }
  view.LookupFieldEx(kCompanyField, text, kViewLookupMode);
  return {};
}

std::chrono::milliseconds ActOpenTimeout() { return open_timeout; }
void SetActOpenTimeout(std::chrono::milliseconds timeout) { open_timeout = timeout; }

}  // namespace tw::act
