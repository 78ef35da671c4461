// The settings file: any bytes as Tagwright.ini. Allowed outcomes are the
// two settings (never empty: a missing value gives the default) or error 5
// naming the file.
#include <cstdint>

#include "component_settings.h"
#include "automation/error.h"
#include "fuzz_support.h"
#include "system/component_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& home = tw::fuzz::Scratch();
  tw::system::SetComponentFolder(home);
  tw::fuzz::WriteBytes(home / tw::kSettingsFileName, tw::fuzz::AsText(data, size));
  try {
    if (tw::VendorWebAddress().empty() || tw::ExchangeMailboxName().empty()) {
      tw::fuzz::PropertyBroken("a setting came back empty");
    }
  } catch (const tw::automation::AutomationError& error) {
    if (error.number() != tw::automation::vberr::kInvalidProcedureCall) {
      tw::fuzz::PropertyBroken("the settings file raised an error other than 5");
    }
  }
  return 0;
}
