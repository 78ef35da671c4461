// The texts of mail header fields as an inbox table shows them: encoded
// words (RFC 2047) decoded, address lists reduced to display names, and the
// subject split into its reply/forward prefix and the rest. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::platform::ado {

// An unfolded header value as UTF-8: "=?charset?B|Q?text?=" words in a
// known charset are decoded (blanks between two of them are dropped, and
// adjacent words of one charset are joined before conversion so a character
// may be split across them); a word in an unknown charset or malformed stays
// as written; malformed UTF-8 elsewhere becomes U+FFFD.
std::string DecodeHeaderText(std::string_view raw);

struct MailAddress {
  std::string display_name;  // decoded; empty when the address has none
  std::string address;       // "local@domain" as written, without <>
  // What an inbox shows for the recipient: the name, else the address.
  const std::string& Shown() const { return display_name.empty() ? address : display_name; }
};

// The mailboxes of an address list ("To", "Cc", "From"): commas inside
// quoted strings, comments and <...> do not separate; group names
// ("Team: a@x, b@y;") are dropped; comments are removed, except that a
// comment after a bare address serves as its name ("j@x (Jo)").
std::vector<MailAddress> ParseAddressList(std::string_view raw);

// The shown names of a list joined with "; ", as Exchange lists recipients.
std::string ShownNames(const std::vector<MailAddress>& addresses);

// MAPI's subject prefix: one to three ASCII letters and a colon at the start
// ("RE", "FW", "AW"), with the one blank after it. Returns {prefix, rest};
// the prefix is empty when the subject has none.
std::pair<std::string, std::string> SplitSubjectPrefix(std::string_view subject);

}  // namespace tw::platform::ado
