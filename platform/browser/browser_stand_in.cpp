/*
 * Registers a factory that keeps its own copy of the desktop flag and the opener, so `settings`
 * need not outlive the call and windows share no visible state or location.
 */
#include "platform/browser/browser_stand_in.h"

#include "automation/registry.h"

namespace tw::platform::browser {

void Register(const StandInSettings& settings) { Register(settings, SpawningUrlOpener()); }

void Register(const StandInSettings& settings, UrlOpener opener) {
  automation::ClassRegistry::Instance().Register(
      {kProgId, "{0002DF01-0000-0000-C000-000000000046}", "SHDocVw 1.1",
       [open = settings.open_urls_on_desktop, opener = std::move(opener)] {
         return std::make_shared<InternetExplorer>(open, opener);
       }});
}

}  // namespace tw::platform::browser
