/*
 * Wraps Win32 error numbers in std::error_code through one shared category. Asking such a code for
 * its message fetches the system's text and converts it to UTF-8; comparing it with a std::errc
 * value goes through default_error_condition.
 */
#if defined(_WIN32)

#include <windows.h>

#include <string>

#include "system/windows_error.h"

namespace tw::system {
namespace {

class WindowsErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast;
    // Windows allocates the text, and LocalFree must release it once copied.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!wide.empty() &&
           (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.' || wide.back() == L' ')) {
      wide.pop_back();  // the system's texts end in ".\r\n"; ours add their own full stop
    }
    // Reached when the system has no text. The unsigned cast prints 0x80070005 as 2147942405, not
    // as a negative number.
    if (wide.empty()) return "Windows error " + std::to_string(static_cast<uint32_t>(code));
    // The first call only measures. Passing the length keeps a terminator out of size.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
  }

  std::error_condition default_error_condition(int code) const noexcept override {
    // The portable conditions the component tests for.
    switch (code) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED:
        return std::errc::permission_denied;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return std::errc::file_exists;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      default:
        return {code, *this};
    }
  }
};

}  // namespace

std::error_code WindowsError(uint32_t code) {
  // An error_code points to its category and compares it by address, so one lasting object serves
  // all codes.
  static const WindowsErrorCategory category;
  return {static_cast<int>(code), category};
}

}  // namespace tw::system

#endif  // defined(_WIN32)
