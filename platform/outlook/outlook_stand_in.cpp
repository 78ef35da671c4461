/*
 * Enters the Outlook application class in the runtime's registry, with a factory that captures the
 * journal folder at registration, so later changes to the settings do not reach it.
 */
#include "platform/outlook/outlook_stand_in.h"

#include "automation/registry.h"

namespace tw::platform::outlook {

std::filesystem::path JournalFolder(const StandInSettings& settings) { return settings.home / "Journal"; }

void Register(const StandInSettings& settings) {
  automation::ClassRegistry::Instance().Register(
      {kProgId, "{0006F03A-0000-0000-C000-000000000046}", "Outlook 9.1",
       [folder = JournalFolder(settings)] { return std::make_shared<Application>(folder); }});
}

}  // namespace tw::platform::outlook
