// The contact a tag names, as the contact procedures look it up: by the
// tag's text in lower case, except that the built-in terms "link" and
// "korvane" stand for the contact the running ACT! program shows.
#pragma once

#include <string>

#include "automation/variant.h"
#include "outside/act.h"

namespace tw::act {

// The search text for a tag: `text` lower-cased, or for "link" and
// "korvane" in any letter case the lower-cased field 26 of the contact ACT!
// shows (GetCurrentActdata; "" when the user cancels its busy message).
std::string ContactSearchText(const automation::Variant& text);

// Looks the tag's contact up in `contacts`: field 26 against `search_text`
// in ACT!'s lookup mode 1, leaving the first match current. True when the
// tag names a contact: false, without a lookup, for an empty search text
// (the user cancelled ACT!'s busy message, or ACT! shows a contact without
// a name), which ACT! would match with every contact; false also when
// nothing matches.
bool LookUpContacts(const outside::ActRecordSet& contacts, const std::string& search_text);

// Tells the user that no contact matches the tag's text, that contact names
// (not companies) were searched, and that nothing was added; the procedures
// that record against one contact stop there rather than tie their records
// to whatever record the set holds.
void ShowNoContactMatches(const automation::Variant& text, const std::string& search_text);

// A field value as text joins it: Null and Empty give "".
std::string JoinedText(const automation::Variant& value);

}  // namespace tw::act
