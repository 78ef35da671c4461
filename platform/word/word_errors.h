// The errors the Word stand-in raises, with Word's own numbers and source.
#pragma once

#include <cstdint>

namespace tw::platform::word {

inline constexpr const char* kErrorSource = "Microsoft Word";

namespace worderr {
// "Command failed": what Word raises for a file it cannot open.
inline constexpr int32_t kCommandFailed = 4198;
// "This command is not available because no document is open."
inline constexpr int32_t kNoDocumentOpen = 4248;
// "Value out of range."
inline constexpr int32_t kValueOutOfRange = 4608;
// "This is not a valid file name."
inline constexpr int32_t kInvalidFileName = 5152;
// "This file could not be found."
inline constexpr int32_t kFileNotFound = 5174;
// "The requested member of the collection does not exist."
inline constexpr int32_t kNoSuchMember = 5941;
}  // namespace worderr

}  // namespace tw::platform::word
