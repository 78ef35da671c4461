/*
 * Keeps the fixed list of verbs and finds one by its position, without a search.
 */
#include "actions/verb_table.h"

#include <array>

namespace tw::actions {

namespace {

// ID n must sit at index n - 1, with no gaps: FindVerb(7) returns index 6 without comparing the
// stored id.
constexpr std::array<Verb, 9> kVerbs = {{
    {1, "Link to Contact", "ACT!ONE"},
    {2, "Generate Tags From ACT!", "ACT!TWO"},
    {3, "Attach to Contact", "ACT!THREE"},
    {4, "Insert Product/Service Details", "ACT!FOUR"},
    {5, "Associate Quote to Contact", "ACT!FIVE"},
    {6, "Update into Sales/Opportunities", "ACT!SIX"},
    {7, "Contact Web Site", "ACT!SEVEN"},
    {8, "Contact Details", "ACT!EIGHT"},
    {9, "Lookup ACT!", "ACT!NINE"},
}};

}  // namespace

const Verb* FindVerb(int32_t id) {
  if (id < 1 || id > static_cast<int32_t>(kVerbs.size())) return nullptr;
  return &kVerbs[static_cast<size_t>(id - 1)];
}

}  // namespace tw::actions
