// What the stand-ins need to know of the machine they run on.
#pragma once

#include <filesystem>

namespace tw::platform {

struct StandInSettings {
  // The home the host runs the component in; stand-ins keep their files
  // under it (journal entries in "Journal", saved outputs in "Output").
  std::filesystem::path home;
  // Whether a browser navigation also opens the address with the desktop's
  // URL opener. Off for tests and scripted runs.
  bool open_urls_on_desktop = false;
};

}  // namespace tw::platform
