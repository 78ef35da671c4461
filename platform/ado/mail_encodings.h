// The byte-level decodings of mail: content transfer encodings and the
// character sets the stand-in reads. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::platform::ado {

// Base64 as mail carries it: characters outside the alphabet (line breaks,
// blanks, junk) are skipped, and decoding stops at the first "=".
std::string DecodeBase64(std::string_view text);

// Quoted-printable (RFC 2045): "=XX" is a byte, "=" at a line's end joins
// the lines. A malformed "=" stays as it is. With `underscore_is_space`
// (the "Q" encoding of encoded words) "_" is a blank.
std::string DecodeQuotedPrintable(std::string_view text, bool underscore_is_space = false);

// `bytes` in `charset` (matched without regard to case; an RFC 2231
// language suffix "*en" is ignored) as UTF-8, or nullopt for a charset the
// stand-in does not know. Known: us-ascii, utf-8, iso-8859-1 (latin1),
// iso-8859-15, windows-1252. Malformed UTF-8 becomes U+FFFD.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset);

// `bytes` with every malformed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace tw::platform::ado
