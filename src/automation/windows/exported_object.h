// A real IDispatch over a runtime object, so that COM clients (scripts,
// Office, other components) can call it late-bound: members by name without
// regard to case, named and by-reference arguments, and the runtime's errors
// returned as DISP_E_EXCEPTION with scode 0x800A0000 | number, so that
// VBScript's Err.Number is the number the object raised. Apartment-threaded.
#pragma once

#include <oaidl.h>

#include <atomic>
#include <string>
#include <vector>

#include "automation/dispatch.h"

namespace tw::automation::com {

// Fixed member identifiers, as a type library gives them: the identifier of
// names[i] is first + i.
struct MemberIds {
  std::vector<std::string> names;
  DISPID first = 1;
};

class ExportedObject final : public IDispatch {
 public:
  // A new IDispatch over `object`, with one reference that the caller owns.
  // With `fixed` (which must outlive the object), members have those
  // identifiers and other names are unknown; without it, each name gets an
  // identifier of its own when first asked for, and the object itself
  // answers whether it has the member.
  static IDispatch* Create(ObjectRef object, const MemberIds* fixed = nullptr);
  // The runtime object behind `unknown` when it is an ExportedObject.
  static ObjectRef Unwrap(IUnknown* unknown);
  // Exported objects alive in the process (for DllCanUnloadNow).
  static long LiveCount();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** result) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

 private:
  ExportedObject(ObjectRef object, const MemberIds* fixed);
  ~ExportedObject();

  // The member's name for an identifier, or nullptr.
  const std::string* NameOf(DISPID id) const;

  std::atomic<ULONG> references_{1};
  ObjectRef object_;
  const MemberIds* fixed_;
  std::vector<std::string> dynamic_names_;  // identifier = index + 1
};

}  // namespace tw::automation::com
