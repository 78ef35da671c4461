// What the server's COM objects share: reference counting that keeps the
// DLL loaded, and the text conversions of their vtable methods.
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

}  // namespace tw::server
