// Where the Exchange stand-in keeps its mailboxes: one folder per mailbox
// owner under "Mail" in the home, and in it one Maildir per mail folder,
// named as Exchange names the folder:
//   <home>/Mail/Pat Smith/Inbox/{cur,new,tmp}
//   <home>/Mail/Pat Smith/Inbox/Projects/{cur,new,tmp}
// Names from a connection string or a query become folder names only after
// IsSafeFolderName; nothing from a message ever becomes a path.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tw::platform::ado {

// <home>/Mail.
std::filesystem::path MailRoot(const std::filesystem::path& home);

// True for a name that can stand for one folder on any system: not empty,
// not "." or "..", no "/", "\", control characters or <>:"|?*, and no
// leading or trailing blank or trailing dot.
bool IsSafeFolderName(std::string_view name);

// The mailbox folder of `owner` (MailRoot / owner). Raises the JET
// provider's E_FAIL when the name is not safe, or when the folder is not
// there, naming the path and how to make one.
std::filesystem::path FindMailbox(const std::filesystem::path& home, std::string_view owner);

// The Maildir of `table` under `mailbox`, going down `folder_path` first.
// Names match their folders without regard to case (an exact match wins).
// Raises DB_E_NOTABLE naming the table and the path looked in when there is
// no such folder or it is not a Maildir.
std::filesystem::path FindMailFolder(const std::filesystem::path& mailbox, const std::vector<std::string>& folder_path,
                                     std::string_view table);

}  // namespace tw::platform::ado
