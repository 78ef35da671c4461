// What the server's COM objects share: reference counting that keeps the
// DLL loaded, the text conversions of their vtable methods, and the members
// their interfaces have in common. The bases below only override methods of
// the interface they derive from, so its vtable stays as the IDL lays it out.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <atomic>
#include <string_view>

#include "automation/windows/com_errors.h"
#include "automation/windows/wide_text.h"
#include "server_module.h"

namespace tw::server {

class ReferenceCount {
 public:
  ReferenceCount() { ObjectMade(); }
  ~ReferenceCount() { ObjectGone(); }
  ReferenceCount(const ReferenceCount&) = delete;
  ReferenceCount& operator=(const ReferenceCount&) = delete;
  ULONG Add() { return ++count_; }
  ULONG Remove() { return --count_; }

 private:
  std::atomic<ULONG> count_{1};
};

// Stores text in an [out, retval] BSTR.
inline HRESULT ReturnText(std::string_view text, BSTR* result) {
  if (!result) return E_POINTER;
  *result = automation::com::NewBstr(text);
  return *result ? S_OK : E_OUTOFMEMORY;
}

inline HRESULT ReturnNumber(int32_t number, INT* result) {
  if (!result) return E_POINTER;
  *result = number;
  return S_OK;
}

// Runs a vtable method's body: an error it raises becomes the method's
// status, with IErrorInfo for the caller.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return automation::com::ReportCurrentException(nullptr);
  }
}

// IDispatch's type information members for `Interface`: one type, the
// interface's own from the DLL's type library.
template <class Interface, const IID* kInterfaceId>
class WithTypeInfo : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** result) override {
    if (index != 0) return DISP_E_BADINDEX;
    return TypeInfoOf(*kInterfaceId, result);
  }
};

// The identity members that ISmartTagRecognizer and ISmartTagAction share,
// forwarded to the component's object that `Derived::component()` returns.
template <class Derived, class Base>
class SmartTagIdentity : public Base {
 public:
  HRESULT STDMETHODCALLTYPE get_ProgId(BSTR* result) override {
    return Guarded([&] { return ReturnText(component().ProgId(), result); });
  }
  HRESULT STDMETHODCALLTYPE get_Name(INT locale_id, BSTR* result) override {
    return Guarded([&] { return ReturnText(component().Name(locale_id), result); });
  }
  HRESULT STDMETHODCALLTYPE get_Desc(INT locale_id, BSTR* result) override {
    return Guarded([&] { return ReturnText(component().Desc(locale_id), result); });
  }
  HRESULT STDMETHODCALLTYPE get_SmartTagCount(INT* result) override {
    return Guarded([&] { return ReturnNumber(component().SmartTagCount(), result); });
  }
  HRESULT STDMETHODCALLTYPE get_SmartTagName(INT smart_tag_id, BSTR* result) override {
    return Guarded([&] { return ReturnText(component().SmartTagName(smart_tag_id), result); });
  }

 private:
  auto& component() { return static_cast<Derived*>(this)->component(); }
};

}  // namespace tw::server
