/*
 * Registers the two Excel classes and keeps one application for each thread. Process-wide settings
 * sit behind a mutex, while the running application sits in the thread's apartment and needs no
 * lock here. Both class factories go through RunningApplication, which creates the application
 * from the settings on first use.
 */
#include "platform/excel/excel_stand_in.h"

#include <mutex>

#include "automation/apartment.h"
#include "automation/registry.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_global.h"

namespace tw::platform::excel {

namespace {

std::mutex settings_mutex;
std::filesystem::path default_folder;  // guarded by settings_mutex
std::function<void(const std::string&)> status_bar_display;  // guarded by settings_mutex

// The thread's running Excel, kept with the thread's apartment.
struct RunningExcel {
  std::shared_ptr<Application> application;
};
// Returns a reference to the apartment's own slot, so callers can fill or clear it in place.
std::shared_ptr<Application>& Running() { return automation::Apartment::Current().Local<RunningExcel>().application; }

// Returns a copy, so the lock is released before the application is created with it.
std::filesystem::path DefaultFolder() {
  std::lock_guard lock(settings_mutex);
  return default_folder;
}

std::function<void(const std::string&)> StatusBarDisplay() {
  std::lock_guard lock(settings_mutex);
  return status_bar_display;
}

}  // namespace

void Register(const StandInSettings& settings) {
  {
    std::lock_guard lock(settings_mutex);
    default_folder = settings.home.empty() ? std::filesystem::path() : settings.home / "Output";
  }
  auto& registry = automation::ClassRegistry::Instance();
  registry.Register({kApplicationProgId, kApplicationClassId, "Excel 1.4",
                     [] { return automation::ObjectRef(RunningApplication()); }});
  registry.Register({kGlobalProgId, kGlobalClassId, "Excel 1.4",
                     [] { return automation::ObjectRef(std::make_shared<ExcelGlobal>(RunningApplication())); }});
}

// The settings are read only at creation: a later Register or SetStatusBarDisplay does not reach
// an application that is already running on this thread.
std::shared_ptr<Application> RunningApplication() {
  std::shared_ptr<Application>& running = Running();
  if (!running) {
    running = Application::Create(DefaultFolder());
    running->SetStatusBarDisplay(StatusBarDisplay());
  }
  return running;
}

// Drops only the thread's own reference; an application that clients still hold lives on.
void ResetRunningApplication() { Running().reset(); }

void SetStatusBarDisplay(std::function<void(const std::string&)> display) {
  std::lock_guard lock(settings_mutex);
  status_bar_display = std::move(display);
}

}  // namespace tw::platform::excel
