// The verbs the action provider knows, by 32-bit ID 1 to 9: the caption of
// the menu entry and a language-independent name.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw::actions {

struct Verb {
  int32_t id;
  std::string_view caption;
  std::string_view name;
};

// The verb of an ID, or nullptr outside 1 to 9.
const Verb* FindVerb(int32_t id);

}  // namespace tw::actions
