// The ACT! stand-in: "ACTOLE.DATABASE" (act_database.h) gives record-level
// access to an ACT! database kept in one SQLite file (SCHEMA.md), and
// "ACTOLE.APPOBJECT" (act_application.h) plays the running ACT! program,
// whose state lives in the same file (act_program.h).
//
// Choices where the stand-in speaks for ACT!:
// - A database is named by the path of its file (conventionally *.dbf);
//   anything else, a connection string included, raises 440 saying what
//   to do, with any password masked.
// - Field numbers: record_kinds.cpp; contact 25 Company, 26 Contact, 27 to
//   29 Address 1 to 3, 30 City, 31 State, 32 Zip, 35 Phone, 94 Web Site.
// - Lookup modes: text_match.h (1 = begins with, ignoring case).
// - Reading a field with no current record gives Empty; so does an empty
//   field (never Null).
//
// Transcript events (kind {fields}):
//   act_open {database, object}: a database was opened; `database` is its
//     path, `object` "ACTOLE.DATABASE" (Open) or "ACTOLE.APPOBJECT" (opendb).
//   act_validate {user, ok}: ValidateUser checked a user (Boolean `ok`).
//     The password is never recorded.
//   act_record_added {set, id, fields}: Update saved a new record; `set` is
//     the set's name ("Sales", "NOTEHISTORY", ...), `id` its unique ID as
//     text, `fields` the fields the caller gave as "number=value" joined by
//     "; " in the set's field order.
//   act_associate {set, id, contact}: AssociateWithContact tied record `id`
//     to the contact with unique ID `contact` (both as text).
//   act_lookup {view, field, text, matches, contacts}: a view of the
//     running program looked contacts up (LookupFieldEx); `view` is its
//     kind ("CV" or "CL"), `matches` the number found, `contacts` their
//     Contact fields joined by "; ". The first of them is now shown.
#pragma once

#include "platform/stand_in_settings.h"

namespace tw::platform::act {

inline constexpr const char* kDatabaseProgId = "ACTOLE.DATABASE";
inline constexpr const char* kApplicationProgId = "ACTOLE.APPOBJECT";

// Registers both ProgIDs. Each creation makes a new object; the program
// keeps its files under settings.home (see act_application.h).
void Register(const StandInSettings& settings);

}  // namespace tw::platform::act
