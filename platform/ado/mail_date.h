// Dates of mail header fields (RFC 5322 and its obsolete forms) as
// automation dates in UTC: the stand-in has no time zone of its own, so an
// inbox table shows every time in UTC.
#pragma once

#include <optional>
#include <string_view>

namespace tw::platform::ado {

// "[Tue,] 1 Jul 2003 10:52[:37] +0200" with any letter case, comments in
// parentheses, two- or three-digit years (RFC 5322's obsolete rule: 00-49
// are 2000-2049, 50-999 add 1900), and zone names (UT, GMT, Z, EST, EDT,
// CST, CDT, MST, MDT, PST, PDT; military letters and unknown names count as
// UTC). The weekday is not checked. Nullopt for anything else, a date that
// does not exist, or a year outside 1900-9999.
std::optional<double> ParseMailDate(std::string_view text);

// The date part of a "Received:" field: the text after its last ";".
std::optional<double> ParseReceivedDate(std::string_view received_field);

}  // namespace tw::platform::ado
