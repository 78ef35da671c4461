/*
 * Readies the process, then the calling thread, and makes the recognizer and the action. Both
 * creators go through PrepareThread, which calls PrepareProcess first, so the registrations are
 * done before an object is asked for by ProgID. Registration happens once per process, the user
 * interface once per thread.
 */
#include "extension_host.h"

#include <cstdlib>
#include <mutex>

#include "automation/apartment.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "component_identity.h"
#include "edge_log.h"
#include "platform/act/act_stand_in.h"
#include "platform/ado/ado_stand_in.h"
#include "platform/browser/browser_stand_in.h"
#include "platform/odbc/data_source_enumerator.h"
#include "platform/outlook/outlook_stand_in.h"
#include "platform/scripting/file_system_object.h"
#include "system/component_folder.h"

extern "C" void TagwrightRegisterServer();

namespace tw::libreoffice {

namespace {

// Records what the component shows, like the scripted interface, and puts
// every message box into the log; a question that needs a person fails with
// an error that names it, which the action's edge reports.
class LoggingUserInterface : public automation::ScriptedUserInterface {
 public:
  automation::MsgBoxResult MessageBox(std::string_view prompt, int32_t style, std::string_view title) override {
    // Reads `message box "Title": prompt`, or `message box: prompt` when the title is empty.
    LogLine("message box" + (title.empty() ? std::string() : " \"" + std::string(title) + "\"") + ": " +
            std::string(prompt));
    return ScriptedUserInterface::MessageBox(prompt, style, title);
  }
};

std::once_flag process_prepared;
thread_local bool thread_prepared = false;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::filesystem::path HomeFolder() { return system::ComponentFolder(); }

void PrepareProcess() {
  // Threads that arrive meanwhile wait until this is done. If a step throws, the flag stays unset
  // and the next call runs them all again.
  std::call_once(process_prepared, [] {
    if (const char* home = std::getenv("TAGWRIGHT_HOME"); home && *home) system::SetComponentFolder(home);
    platform::StandInSettings settings;
    settings.home = system::ComponentFolder();
    settings.open_urls_on_desktop = HasDisplay();
    platform::act::Register(settings);
    platform::outlook::Register(settings);
    platform::browser::Register(settings);
    platform::ado::Register(settings);
    platform::odbc::Register(settings);
    platform::scripting::Register(settings);
    TagwrightRegisterServer();
    LogLine("running in " + settings.home.string());
  });
}

void PrepareThread() {
  PrepareProcess();
  if (thread_prepared) return;
  automation::Apartment::Current().SetUserInterface(std::make_shared<LoggingUserInterface>());
  // Set last, so a thread whose setup threw tries again on its next call.
  thread_prepared = true;
}

std::shared_ptr<automation::ISmartTagRecognizer> CreateRecognizer() {
  PrepareThread();
  return automation::QueryInterface<automation::ISmartTagRecognizer>(automation::CreateObject(kRecognizerProgId),
                                                                     "ISmartTagRecognizer");
}

std::shared_ptr<automation::ISmartTagAction> CreateAction() {
  PrepareThread();
  return automation::QueryInterface<automation::ISmartTagAction>(automation::CreateObject(kActionProgId),
                                                                 "ISmartTagAction");
}

}  // namespace tw::libreoffice
