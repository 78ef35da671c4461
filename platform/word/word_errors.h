// The errors the Word stand-in raises, with Word's own numbers and source.
#pragma once

#include <cstdint>

namespace tw::platform::word {

inline constexpr const char* kErrorSource = "Microsoft Word";

namespace worderr {
// "This command is not available because no document is open."
inline constexpr int32_t kNoDocumentOpen = 4248;
// "Value out of range."
inline constexpr int32_t kValueOutOfRange = 4608;
// "This is not a valid file name."
inline constexpr int32_t kInvalidFileName = 5152;
// "The requested member of the collection does not exist."
inline constexpr int32_t kNoSuchMember = 5941;
}  // namespace worderr

}  // namespace tw::platform::word
