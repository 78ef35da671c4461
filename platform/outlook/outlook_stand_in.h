// The Outlook stand-in: "Outlook.Application" makes journal entries, and
// displaying one writes it as an iCalendar VJOURNAL file into the journal
// folder of the home ("Journal"), with the attached files as file URIs.
//
// Choices where the stand-in differs from Outlook:
// - CreateItem makes journal entries only (4); any other type raises 5.
// - Attachments.Add takes links only (Type 4, olByReference); any other
//   type, or none, raises 5, as does an empty Source. The file is not
//   checked: a link may name a file that is not there.
// - Display writes a new file at every call, modal or not, and returns.
//
// Transcript events (kind {fields}):
//   journal_entry {subject, type, attachments, file}: an entry was displayed;
//     `attachments` lists the linked paths separated by "; " (empty when
//     none); `file` is the path of the iCalendar file written.
#pragma once

#include "platform/outlook/outlook_application.h"
#include "platform/stand_in_settings.h"

namespace tw::platform::outlook {

inline constexpr const char* kProgId = "Outlook.Application";

// The folder the entries go to: "Journal" in the home.
std::filesystem::path JournalFolder(const StandInSettings& settings);

// Registers "Outlook.Application": each creation makes a new application
// object writing into JournalFolder(settings).
void Register(const StandInSettings& settings);

}  // namespace tw::platform::outlook
