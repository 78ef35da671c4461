// What counts as a password in a connection string, decided in one place
// for everything that writes, records or shows one: list files, transcripts,
// form and message box records, error texts. The component, the stand-ins
// and the host all build on this runtime, so all of them use it.
//
// A password value follows the key PWD or PASSWORD (any letter case) and
// "=". The key may start the text or follow any character that is not a
// letter, digit or "_" (";" in a connection string, a quote or a blank in a
// message that quotes one), and blanks or tabs may stand around it and the
// "=". The value runs from just after the "=" to the next ";" or the end of
// the text; a value that opens with "{" (after blanks) runs through its
// closing "}" ("}}" inside it is an escaped brace) and on to the next ";",
// or to the end of the text when the brace never closes. A key is found
// wherever it stands, inside another key's braced value too: drivers differ
// in how they read braces, and a brace that never closes ("Driver={x;PWD=y")
// must not hide the password behind it.
// Functions are pure and safe on any thread and any bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::automation {

// One password value: bytes [begin, end) of the text searched.
struct SecretSpan {
  size_t begin;
  size_t end;
};

// Every password value of `text`, in order, without overlap. Empty values
// ("PWD=;") are listed too.
std::vector<SecretSpan> FindConnectionSecrets(std::string_view text);

// True when `text` holds a password value that is not empty.
bool HoldsConnectionSecret(std::string_view text);

// `text` with every password value (empty ones too) replaced by "***": the
// form in which transcripts, message boxes and error texts show it.
std::string MaskConnectionSecrets(std::string_view text);

// `text` with every password value left out, the key and its "=" kept
// ("UID=a;PWD=;"): the form a list file stores.
std::string RemoveConnectionSecrets(std::string_view text);

}  // namespace tw::automation
