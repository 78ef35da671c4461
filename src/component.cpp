// The component's entry points, as an in-process server exports them: the
// host loads the library and asks it to register its creatable classes.
#include <filesystem>
#include <memory>
#include <string>

#include "actions/smart_tag_action.h"
#include "automation/registry.h"
#include "component_identity.h"
#include "recognition/smart_tag_recognizer.h"
#include "system/component_folder.h"

// Exported from the shared library on Linux; on Windows the COM server
// (windows/) links the component in and exports its own entry points.
#if defined(_WIN32)
#define TAGWRIGHT_EXPORT
#else
#define TAGWRIGHT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Registers "Orvello.SmartTagRecognizerMeridel" and
// "Orvello.SmartTagActionMeridel" with the process's class registry.
TAGWRIGHT_EXPORT void TagwrightRegisterServer() {
  using tw::automation::ClassRegistry;
  ClassRegistry::Instance().Register({tw::kRecognizerProgId, tw::kRecognizerClassId, tw::kTypeLibrary, [] {
    return std::make_shared<tw::recognition::SmartTagRecognizerMeridel>(tw::system::ComponentFolder());
  }});
  ClassRegistry::Instance().Register({tw::kActionProgId, tw::kActionClassId, tw::kTypeLibrary, [] {
    return std::make_shared<tw::actions::SmartTagActionMeridel>(tw::system::ComponentFolder());
  }});
}

TAGWRIGHT_EXPORT void TagwrightUnregisterServer() {
  tw::automation::ClassRegistry::Instance().Unregister(tw::kRecognizerProgId);
  tw::automation::ClassRegistry::Instance().Unregister(tw::kActionProgId);
}

// Runs the component as if its file were in `folder` (a host's home), given
// in UTF-8 whatever the system's code page.
TAGWRIGHT_EXPORT void TagwrightSetComponentFolder(const char* folder) {
  const std::u8string utf8 = folder ? std::u8string(reinterpret_cast<const char8_t*>(folder)) : std::u8string();
  tw::system::SetComponentFolder(std::filesystem::path(utf8));
}

}  // extern "C"
