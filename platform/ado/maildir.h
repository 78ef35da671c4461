// Mail folders on disk in the Maildir layout: a folder holds "new" (mail not
// yet seen by a mail program), "cur" (mail it has seen) and "tmp" (mail
// being delivered, never read here). A message in "cur" carries its flags
// after ":2," in its file name ("S" seen, "T" trashed, ...).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform::ado {

struct MaildirEntry {
  std::filesystem::path file;
  std::string flags;       // the letters after ":2,", empty in "new"
  bool seen = false;       // flag "S"
  uintmax_t size = 0;      // bytes of the file
  double modified = 0;     // the file's last write time, automation date in UTC
};

// True when `folder` has a "cur" or a "new" folder.
bool IsMaildir(const std::filesystem::path& folder);

// The messages of a Maildir folder: regular files of "new" and "cur" whose
// names do not start with "."; symbolic links and messages flagged trashed
// ("T") are left out. In file-name order. Raises 75 naming the folder when
// it cannot be listed.
std::vector<MaildirEntry> ListMaildir(const std::filesystem::path& folder);

// At most `max_bytes` of the file from its start. Raises 75 naming the file
// when it cannot be read.
std::string ReadMessagePrefix(const std::filesystem::path& file, size_t max_bytes);

// A file time as an automation date in UTC.
double AutomationDateOf(std::filesystem::file_time_type time);

}  // namespace tw::platform::ado
