// The one place where the runtime's UTF-8 text meets Windows' UTF-16 text
// (wchar_t, BSTR). Invalid sequences become U+FFFD; nothing passes through
// the ANSI code page.
#pragma once

#include <wtypes.h>

#include <string>
#include <string_view>

namespace tw::automation::com {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A new BSTR the caller owns (SysFreeString); nullptr only when out of memory.
BSTR NewBstr(std::string_view utf8);
// The text of a BSTR; a null BSTR is the empty string, as COM defines it.
std::string FromBstr(BSTR text);

// A BSTR owned for one scope.
class Bstr {
 public:
  explicit Bstr(std::string_view utf8) : text_(NewBstr(utf8)) {}
  ~Bstr();
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace tw::automation::com
