// The identity members of Office's two smart tag interfaces (ProgId, Name,
// Desc, SmartTagCount, SmartTagName, ... VerbNameFromID), as member tables
// over the early-bound interfaces, so an automation client can call them by
// name, with arguments by position or by name, and list them with their
// parameters. The parameter names are those of Office's type library.
// Recognize and InvokeVerb are left out: `recognize` and `invoke` play them.
#pragma once

#include <string_view>

#include "automation/member_table.h"
#include "automation/smart_tags.h"

namespace tw::app {

// The locale a LocaleID left out stands for: the one the host runs in.
inline constexpr int32_t kHostLocale = 1033;

// ProgId, Name, Desc, SmartTagCount, SmartTagName, SmartTagDownloadURL.
const automation::MemberTable<automation::ISmartTagRecognizer>& RecognizerIdentityMembers();
// ProgId, Name, Desc, SmartTagCount, SmartTagName, SmartTagCaption, VerbCount,
// VerbID, VerbCaptionFromID, VerbNameFromID.
const automation::MemberTable<automation::ISmartTagAction>& ActionIdentityMembers();

}  // namespace tw::app
