#include "act/contact_search.h"

#include "act/act_fields.h"
#include "act/act_program.h"
#include "automation/apartment.h"
#include "automation/unicode.h"

namespace tw::act {

namespace {
constexpr int16_t kContactNameField = 26;
}  // namespace

std::string ContactSearchText(const automation::Variant& text) {
  const std::string lowered = automation::LowercaseSimple(text.ToString());
  if (lowered != "link" && lowered != "korvane") return lowered;
  return automation::LowercaseSimple(GetCurrentActdata());
}

bool LookUpContacts(const outside::ActRecordSet& contacts, const std::string& search_text) {
  if (search_text.empty()) return false;
  automation::Variant search(search_text);
  contacts.Lookup(kContactNameField, search, kLookupBeginsWith);
  return !contacts.IsEOF();
}

void ShowNoContactMatches(const automation::Variant& text, const std::string& search_text) {
  const std::string tag = text.ToString();
  std::string prompt = "No ACT! contact matches \"" + tag + "\"";
  if (automation::LowercaseSimple(tag) != search_text) prompt += " (searched for \"" + search_text + "\")";
  // Tags are mostly company names, while the lookup reads contact names:
  // the message says so, or the user cannot tell why a known company fails.
  prompt += ". The tag's text is looked up among the contacts' names (the Contact field), not their companies. "
            "Nothing was added to ACT!.";
  automation::ShowErrorMessage(prompt);
}

std::string JoinedText(const automation::Variant& value) { return value.IsNull() ? std::string() : value.ToString(); }

}  // namespace tw::act
