// Windows error codes as std::error_code, with the system's own text
// (FormatMessageW, in UTF-8) as their message. The C++ runtime's own
// system_category gives C library texts for these numbers, which are wrong.
#pragma once

#if defined(_WIN32)

#include <cstdint>
#include <system_error>

namespace tw::system {

// The code of a Win32 error number (GetLastError()).
std::error_code WindowsError(uint32_t code);

}  // namespace tw::system

#endif  // defined(_WIN32)
