// How the ACT! stand-in reports failures to its automation callers, and the
// masking that keeps passwords out of every text it shows.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::act {

// The source of every error the stand-in raises, as ACT!'s OLE server names
// itself.
inline constexpr const char* kErrorSource = "ACTOLE";

// Raises the error ACT! gives for a database it cannot use (Visual Basic's
// 440, "Automation error") with `description`.
[[noreturn]] void RaiseDatabaseError(std::string description);

// Raises 5 (invalid procedure call or argument): a member called in a way
// this ACT! does not offer.
[[noreturn]] void RaiseInvalidCall(std::string description);

// `text` with the value of every PWD= or PASSWORD= key (any letter case) of
// a connection string replaced by "***", up to the next ";".
std::string MaskPasswords(std::string_view text);

}  // namespace tw::platform::act
