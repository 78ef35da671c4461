// How the ACT! stand-in reports failures to its automation callers. Texts
// that quote a database name show it through MaskConnectionSecrets.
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

}  // namespace tw::platform::act
