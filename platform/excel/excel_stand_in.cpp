#include "platform/excel/excel_stand_in.h"

#include <mutex>

#include "automation/registry.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_global.h"

namespace tw::platform::excel {

namespace {

std::mutex settings_mutex;
std::filesystem::path default_folder;  // guarded by settings_mutex

thread_local std::shared_ptr<Application> running_application;

std::filesystem::path DefaultFolder() {
  std::lock_guard lock(settings_mutex);
  return default_folder;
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

std::shared_ptr<Application> RunningApplication() {
  if (!running_application) running_application = Application::Create(DefaultFolder());
  return running_application;
}

void ResetRunningApplication() { running_application.reset(); }

}  // namespace tw::platform::excel
