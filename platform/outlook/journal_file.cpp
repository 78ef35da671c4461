/*
 * Writes a journal entry as an iCalendar file and reads one back, using libical for the format.
 * WriteJournalFile makes the folder, then combines a stem from the time and subject with calendar
 * text carrying a fresh UID, and has both written under a name not yet taken. ReadJournalFile
 * parses such a file and copies the first journal's properties into plain strings. Both directions
 * rely on the same X property name to carry the entry's type.
 */
#include "platform/outlook/journal_file.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

#include "automation/error.h"
#include "automation/regular_file.h"
#include "automation/unicode.h"
#include "automation/vb_dates.h"
#include "platform/file_output.h"
#include "platform/file_uri.h"

namespace tw::platform::outlook {
namespace {

// Counted in UTF-16 units and applied to the subject alone; the time stamp before it and the
// extension come on top.
constexpr size_t kMaxSubjectUnits = 60;

// Freeing a component frees its properties and child components too, so only the root of a tree
// may be held by a ComponentPtr.
struct ComponentDeleter {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The null time carries no zone, so libical writes the value without "Z" or a zone name: 14:07:09
// stays 14:07:09 wherever it is read.
icaltimetype FloatingTime(const automation::DateTimeParts& parts) {
  icaltimetype time = icaltime_null_time();
  time.year = parts.year;
  time.month = parts.month;
  time.day = parts.day;
  time.hour = parts.hour;
  time.minute = parts.minute;
  time.second = parts.second;
  return time;
}

// The local time `parts` in UTC, by the machine's time zone rules.
icaltimetype UtcTime(const automation::DateTimeParts& parts) {
  // std::tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
  std::tm local{};
  local.tm_year = parts.year - 1900;
  local.tm_mon = parts.month - 1;
  local.tm_mday = parts.day;
  local.tm_hour = parts.hour;
  local.tm_min = parts.minute;
  local.tm_sec = parts.second;
  // A negative flag lets mktime decide whether daylight saving applies on that date; 0 would put
  // summer times off in zones that have it.
  local.tm_isdst = -1;
  return icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
}

icalproperty* LinkProperty(const std::string& path) {
  const std::string uri = FileUri(path);
  icalattach* attachment = icalattach_new_from_url(uri.c_str());
  icalproperty* property = icalproperty_new_attach(attachment);
  // Attachments are reference counted: the property holds its own reference, so this one must be
  // given up or the attachment leaks.
  icalattach_unref(attachment);
  return property;
}

// Judges one UTF-16 unit at a time. Slashes, colons, quotes, wildcards and control characters all
// fail, so a subject cannot add a folder level to the path.
bool IsKeptInFileName(char16_t unit) {
  if (unit >= 0xA0) return true;  // letters of other scripts, surrogate halves included
  if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')) return true;
  return std::u16string_view(u" -_.,()+@").find(unit) != std::u16string_view::npos;
}

// Leading dots hide a file on Unix and trailing dots or blanks are dropped by Windows; an
// underscore at either end is mere filler.
bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'.' || unit == u'_'; }

void Trim(std::u16string& text) {
  while (!text.empty() && IsTrimmed(text.back())) text.pop_back();
  // Text made up wholly of trimmed units is already empty here, and the front scan then stops at
  // once.
  size_t first = 0;
  while (first < text.size() && IsTrimmed(text[first])) ++first;
  text.erase(0, first);
}

// Makes a subject fit for a file name: "Re: Offer 5/7..." becomes "Re_ Offer 5_7". The colon and
// slash are replaced, the three dots shrink to one, and that one is trimmed. The result may be
// empty, which JournalFileStem allows for.
std::string SafeSubject(std::string_view subject) {
  std::u16string safe;
  for (char16_t unit : automation::Utf8ToUtf16(subject)) {
    const char16_t kept = IsKeptInFileName(unit) ? unit : u'_';
    // Runs of dots or of replacements say no more than one does.
    if ((kept == u'.' || kept == u'_') && !safe.empty() && safe.back() == kept) continue;
    safe += kept;
  }
  Trim(safe);
  // Trimming comes before the cut so that filler at the front does not use up the limit, and again
  // after it because the cut may leave a blank or dot at the end.
  std::string cut = automation::TruncateUtf16(automation::Utf16ToUtf8(safe), kMaxSubjectUnits);
  std::u16string result = automation::Utf8ToUtf16(cut);
  Trim(result);
  return automation::Utf16ToUtf8(result);
}

// libical returns null for a property that is absent; building a std::string from null is
// undefined, so it becomes empty text here.
std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

std::string JournalCalendarText(const JournalEntry& entry, double now, std::string_view uid) {
  const automation::DateTimeParts parts = automation::SplitDate(now);
  // Adding a property or component hands it to its parent, so this one pointer frees the whole
  // tree at the end.
  ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tagwright//Outlook journal//EN"));

  icalcomponent* journal = icalcomponent_new(ICAL_VJOURNAL_COMPONENT);
  icalcomponent_add_property(journal, icalproperty_new_uid(std::string(uid).c_str()));
  // iCalendar requires DTSTAMP in UTC, while the start keeps the local clock time; both come from
  // the same `now`.
  icalcomponent_add_property(journal, icalproperty_new_dtstamp(UtcTime(parts)));
  icalcomponent_add_property(journal, icalproperty_new_dtstart(FloatingTime(parts)));
  icalcomponent_add_property(journal, icalproperty_new_summary(entry.subject.c_str()));
  if (!entry.type.empty()) {
    icalcomponent_add_property(journal, icalproperty_new_categories(entry.type.c_str()));
    // The type is stored twice: as a category, which other calendar programs show, and as an X
    // property, from which ReadJournalFile takes the type.
    icalproperty* type = icalproperty_new_x(entry.type.c_str());
    icalproperty_set_x_name(type, "X-OUTLOOK-JOURNAL-TYPE");
    icalcomponent_add_property(journal, type);
  }
  if (!entry.body.empty()) icalcomponent_add_property(journal, icalproperty_new_description(entry.body.c_str()));
  for (const std::string& link : entry.links) icalcomponent_add_property(journal, LinkProperty(link));
  icalcomponent_add_component(calendar.get(), journal);

  // The "_r" form returns a buffer the caller owns, so it is copied and then released with
  // libical's own function.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string result(text);
  icalmemory_free_buffer(text);
  return result;
}

std::string NewJournalUid() {
  // One generator per thread, seeded on first use, needs no lock.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  const uint64_t high = generator();
  const uint64_t low = generator();
  // The UUID takes 36 characters and "@tagwright" 10, so with the terminator 47 bytes are used.
  char uid[64];
  // A version 4, variant 1 UUID.
  std::snprintf(uid, sizeof uid, "%08x-%04x-4%03x-%04x-%012llx@tagwright", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0x0FFF),
                static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return uid;
}

// For 5 March 2024, 14:07:09 and "Offer" the stem is "20240305-140709-Offer". Zero padding makes
// names sort by time; an empty safe subject leaves the stamp without a trailing dash.
std::string JournalFileStem(double now, std::string_view subject) {
  const automation::DateTimeParts parts = automation::SplitDate(now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", parts.year, parts.month, parts.day, parts.hour,
                parts.minute, parts.second);
  const std::string safe = SafeSubject(subject);
  return safe.empty() ? std::string(stamp) : std::string(stamp) + "-" + safe;
}

std::filesystem::path WriteJournalFile(const std::filesystem::path& folder, const JournalEntry& entry, double now) {
  std::error_code error;
  // A folder that is already there is no error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    automation::Raise(automation::vberr::kPathFileAccess, "Microsoft Outlook",
                      "Cannot make the journal folder \"" + folder.string() + "\": " + error.message());
  }
  // Two entries with the same subject in the same second get the same stem; the second then takes
  // the "-2" name instead of replacing the first.
  return CreateUniqueFileAtomically(folder, JournalFileStem(now, entry.subject), ".ics",
                                    JournalCalendarText(entry, now, NewJournalUid()), "Microsoft Outlook");
}

JournalFileContents ReadJournalFile(const std::filesystem::path& file) {
  std::string text;
  if (const std::error_code error = automation::ReadRegularFile(file, text)) {
    automation::Raise(automation::vberr::kPathFileAccess, "Microsoft Outlook",
                      "Cannot read \"" + file.string() + "\": " + error.message());
  }
  ComponentPtr calendar(icalparser_parse_string(text.c_str()));
  // Looks only at direct children of the parsed top component and takes the first journal; text
  // that does not parse ends in the same error as a calendar without one.
  icalcomponent* journal =
      calendar ? icalcomponent_get_first_component(calendar.get(), ICAL_VJOURNAL_COMPONENT) : nullptr;
  if (!journal) {
    automation::Raise(automation::vberr::kInvalidProcedureCall, "Microsoft Outlook",
                      "\"" + file.string() + "\" holds no journal entry");
  }
  JournalFileContents contents;
  contents.uid = TextOf(icalcomponent_get_uid(journal));
  contents.summary = TextOf(icalcomponent_get_summary(journal));
  contents.description = TextOf(icalcomponent_get_description(journal));
  const icaltimetype start = icalcomponent_get_dtstart(journal);
  // The fields are copied as they stand, with no zone conversion; a journal without DTSTART gives
  // zeros.
  contents.start = {start.year, start.month, start.day, start.hour, start.minute, start.second};
  // Attachments collect in file order, whereas a repeated category or type property overwrites the
  // earlier value.
  for (icalproperty* property = icalcomponent_get_first_property(journal, ICAL_ANY_PROPERTY); property;
       property = icalcomponent_get_next_property(journal, ICAL_ANY_PROPERTY)) {
    switch (icalproperty_isa(property)) {
      case ICAL_CATEGORIES_PROPERTY:
        contents.categories = TextOf(icalproperty_get_categories(property));
        break;
      case ICAL_ATTACH_PROPERTY:
        contents.attachment_uris.push_back(TextOf(icalattach_get_url(icalproperty_get_attach(property))));
        break;
      case ICAL_X_PROPERTY:
        if (TextOf(icalproperty_get_x_name(property)) == "X-OUTLOOK-JOURNAL-TYPE") {
          contents.type = TextOf(icalproperty_get_x(property));
        }
        break;
      default:
        break;
    }
  }
  return contents;
}

}  // namespace tw::platform::outlook
