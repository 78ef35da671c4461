// The component's entry points, as an in-process server exports them: the
// host loads the library and asks it to register its creatable classes.
#include <memory>

#include "actions/smart_tag_action.h"
#include "automation/registry.h"
#include "component_identity.h"
#include "recognition/smart_tag_recognizer.h"
#include "system/component_folder.h"

extern "C" {

// Registers "Orvello.SmartTagRecognizerMeridel" and
// "Orvello.SmartTagActionMeridel" with the process's class registry.
__attribute__((visibility("default"))) void TagwrightRegisterServer() {
  using tw::automation::ClassRegistry;
  ClassRegistry::Instance().Register({tw::kRecognizerProgId, tw::kRecognizerClassId, tw::kTypeLibrary, [] {
    return std::make_shared<tw::recognition::SmartTagRecognizerMeridel>(tw::system::ComponentFolder());
  }});
  ClassRegistry::Instance().Register({tw::kActionProgId, tw::kActionClassId, tw::kTypeLibrary, [] {
    return std::make_shared<tw::actions::SmartTagActionMeridel>(tw::system::ComponentFolder());
  }});
}

__attribute__((visibility("default"))) void TagwrightUnregisterServer() {
  tw::automation::ClassRegistry::Instance().Unregister(tw::kRecognizerProgId);
  tw::automation::ClassRegistry::Instance().Unregister(tw::kActionProgId);
}

// Runs the component as if its file were in `folder` (a host's home).
__attribute__((visibility("default"))) void TagwrightSetComponentFolder(const char* folder) {
  tw::system::SetComponentFolder(folder ? folder : "");
}

}  // extern "C"
