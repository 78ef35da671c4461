/*
 * Converts text between UTF-8 and UTF-16 with paired calls, the first measuring the result and the
 * second filling a buffer of that size. The BSTR helpers go through the same two conversions.
 */
#include "automation/windows/wide_text.h"

#include <windows.h>

#include <oleauto.h>

namespace tw::automation::com {

std::wstring Widen(std::string_view utf8) {
  // The conversion call treats a zero length as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

BSTR NewBstr(std::string_view utf8) {
  const std::wstring wide = Widen(utf8);
  // Passing the length keeps NULs inside the text; empty text still gets a BSTR.
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string FromBstr(BSTR text) { return text ? Narrow({text, SysStringLen(text)}) : std::string(); }

Bstr::~Bstr() { SysFreeString(text_); }

}  // namespace tw::automation::com
