// The component's own settings, kept in "Tagwright.ini" in the component's
// folder so an installation can name its vendor's site and its Exchange
// mailbox without a rebuild. The file is read at every call, so an edit
// takes effect at the next verb.
//
// Format: one "key = value" per line. Blank lines and lines starting with
// ";" or "#" are ignored; a "[section]" line is allowed and ignored. After a
// value, a ";" with a blank before it starts a comment, as is usual in ini
// files ("a;b" keeps its ";"). Keys are matched without regard to letter
// case; blanks around keys and values are trimmed, and a value may be put in
// double quotes to keep its own blanks and any ";". A later line for the
// same key wins.
//   VendorWebAddress    = www.korvane.example   ; the vendor's site
//   ExchangeMailboxName = "Sales ; North"
// A missing file, or a missing or empty value, gives the default. A line
// that is none of the above, an unknown key, a quoted value without its
// closing quote, or a file that cannot be read (also a FIFO or device at the
// name) raises error 5 whose description names the file (and the line).
#pragma once

#include <filesystem>
#include <string>

namespace tw {

inline constexpr const char* kSettingsFileName = "Tagwright.ini";
inline constexpr const char* kDefaultVendorWebAddress = "www.korvane.example";
// The demo's first user, so the sample mailbox of a demo home needs no file.
inline constexpr const char* kDefaultExchangeMailboxName = "Chris Morgan";

// The address "Contact Web Site" opens for the built-in terms: a bare host
// name without a scheme.
std::string VendorWebAddress();

// The display name of the mailbox owner the Exchange inbox query opens.
std::string ExchangeMailboxName();

// ComponentFolder() / "Tagwright.ini".
std::filesystem::path ComponentSettingsPath();

}  // namespace tw
