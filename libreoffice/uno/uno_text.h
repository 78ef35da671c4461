// Strings across the UNO edge: LibreOffice's OUString is UTF-16, the
// component's strings are UTF-8. Converted here and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include "automation/unicode.h"

namespace tw::libreoffice {

inline std::u16string_view Utf16View(const rtl::OUString& text) {
  // sal_Unicode is a 16-bit integer outside LibreOffice's own tree: the same units.
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.getStr()), static_cast<size_t>(text.getLength()));
}

inline std::string ToUtf8(const rtl::OUString& text) { return automation::Utf16ToUtf8(Utf16View(text)); }

inline rtl::OUString ToOUString(std::string_view utf8) {
  const std::u16string utf16 = automation::Utf8ToUtf16(utf8);
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(utf16.data()), static_cast<sal_Int32>(utf16.size()));
}

// The one service an implementation supports.
inline ::com::sun::star::uno::Sequence<rtl::OUString> OneServiceName(const char* name) {
  const rtl::OUString service = rtl::OUString::createFromAscii(name);
  return ::com::sun::star::uno::Sequence<rtl::OUString>(&service, 1);
}
}  // namespace tw::libreoffice
