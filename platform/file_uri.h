// File URIs for links to local files, as journal entries and browsers take
// them (RFC 8089).
#pragma once

#include <string>
#include <string_view>

namespace tw::platform {

// The "file:" URI of a path. Every byte other than an unreserved character
// (letters, digits, "-._~") and the "/" separators is percent-encoded, so
// blanks and non-ASCII letters (as UTF-8) are encoded too. Windows paths as
// Office gives them are understood: "C:\Offers\Quote.doc" is
// "file:///C:/Offers/Quote.doc" and "\\server\share\a" is
// "file://server/share/a". A relative path is taken from the current folder.
std::string FileUri(std::string_view path);

// Percent-encodes every byte except unreserved characters and those in
// `keep`.
std::string PercentEncode(std::string_view text, std::string_view keep);

}  // namespace tw::platform
