// Journal entries as files: each displayed entry becomes one iCalendar
// file holding one VJOURNAL, so any calendar program can show it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "automation/vb_dates.h"

namespace tw::platform::outlook {

struct JournalEntry {
  std::string subject;
  std::string type;                 // Outlook's entry type, "Microsoft Word"
  std::string body;
  std::vector<std::string> links;   // full paths of the attached files
};

// The iCalendar text of `entry` (RFC 5545, folded lines, CRLF):
//   SUMMARY = subject; the type as CATEGORIES and as X-OUTLOOK-JOURNAL-TYPE;
//   DESCRIPTION = body (when not empty); one ATTACH per link, a file URI
//   (URI is ATTACH's default value type, so no VALUE parameter); DTSTART = `now` as floating local time; DTSTAMP = `now` in
//   UTC (by the machine's time zone); UID = `uid`.
// `now` is an automation date (see automation/vb_dates.h).
std::string JournalCalendarText(const JournalEntry& entry, double now, std::string_view uid);

// A UID unique across machines: a random UUID at "tagwright".
std::string NewJournalUid();

// The file name of an entry without its extension: "yyyymmdd-hhmmss" of
// `now`, then "-" and the subject made safe for a file name. The subject
// never chooses a folder: separators, control and reserved characters
// become "_", runs of dots one dot, and it is cut to 60 UTF-16 units.
std::string JournalFileStem(double now, std::string_view subject);

// Writes `entry` as a new file in `folder` (made when missing) named
// JournalFileStem + ".ics", with "-2", "-3", ... before the extension when
// the name is taken. Never replaces a file; a reader never sees a partly
// written one. Returns the file's path; raises 75 when it cannot be written.
std::filesystem::path WriteJournalFile(const std::filesystem::path& folder, const JournalEntry& entry, double now);

// A journal file as libical's parser reads it back, for hosts that show
// entries and for checking what was written.
struct JournalFileContents {
  std::string uid;
  std::string summary;
  std::string type;        // X-OUTLOOK-JOURNAL-TYPE
  std::string categories;  // CATEGORIES
  std::string description;
  std::vector<std::string> attachment_uris;
  automation::DateTimeParts start{};  // DTSTART
};

// Parses `file` with libical. Raises 75 when it cannot be read and 5 when
// it is no iCalendar text holding a VJOURNAL.
JournalFileContents ReadJournalFile(const std::filesystem::path& file);

}  // namespace tw::platform::outlook
