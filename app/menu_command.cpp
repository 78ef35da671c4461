// tagwright menu: the tag's menu as Office asks the action provider for it.
#include <iostream>
#include <nlohmann/json.hpp>

#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "commands.h"

namespace tw::app {

int RunMenu(const GlobalOptions& global) {
  return RunMenu(global, automation::CreateObject("Orvello.SmartTagActionMeridel"));
}

// Reads the first smart tag type only, then lists its verbs; the type's name is the key for
// VerbCount and VerbID, while captions and names are looked up by the ID those give back.
int RunMenu(const GlobalOptions& global, const automation::ObjectRef& object) {
  auto action = automation::QueryInterface<automation::ISmartTagAction>(object, "ISmartTagAction");
  constexpr int32_t kLocale = 1033;
  const std::string type = action->SmartTagName(1);
  const std::string caption = action->SmartTagCaption(1, kLocale);
  const int32_t count = action->VerbCount(type);
  nlohmann::ordered_json verbs = nlohmann::ordered_json::array();
  // Verb indexes start at 1, so a count of 3 asks for 1, 2 and 3. A count of 0 skips the loop and
  // leaves verbs an empty array, printed as [] in the JSON.
  for (int32_t index = 1; index <= count; ++index) {
    const int32_t id = action->VerbID(type, index);
    verbs.push_back({{"index", index},
                     {"id", id},
                     {"caption", action->VerbCaptionFromID(id, "Word.Application.10", kLocale)},
                     {"name", action->VerbNameFromID(id)}});
  }
  if (global.json) {
    std::cout << nlohmann::ordered_json{{"type", type}, {"caption", caption}, {"verb_count", count}, {"verbs", verbs}}
                     .dump(2)
              << "\n";
    return 0;
  }
  std::cout << "smart tag type: " << type << "\nmenu caption:   " << caption << "\nverb count:     " << count << "\n";
  // The text form reads the values back from the JSON array, so both forms show the same verbs.
  for (const auto& verb : verbs) {
    std::cout << "  verb " << verb["index"].get<int>() << ": id " << verb["id"].get<int>() << ", \""
              << verb["caption"].get<std::string>() << "\" (" << verb["name"].get<std::string>() << ")\n";
  }
  return 0;
}

}  // namespace tw::app
