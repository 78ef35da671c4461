#include "after_run_notes.h"

#include <string>
#include <vector>

#include "taglists/list_generators.h"

namespace tw::app {

namespace {

constexpr size_t kNamesShown = 10;

}  // namespace

void PrintAfterRunNotes(std::ostream& err) {
  const std::vector<std::string>& names = taglists::ReferencesWrittenWithoutAmpersand();
  if (names.empty()) return;
  err << "tagwright: warning: " << names.size() << (names.size() == 1 ? " company has" : " companies have")
      << " \"&\" in the name, which the account list writes as a blank (its format cannot hold \"&\"), so "
      << (names.size() == 1 ? "it is" : "they are") << " never tagged by the full name: ";
  for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) err << (i == 0 ? "" : "; ") << names[i];
  if (names.size() > kNamesShown) err << "; and " << names.size() - kNamesShown << " more";
  err << ". To have one tagged, write its ACCOUNT_REF with \"&amp;\" for \"&\" in Lists/AccountsTagKV.xml after "
         "tagwright lists promote.\n";
}

}  // namespace tw::app
