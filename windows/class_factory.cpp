// DllGetClassObject and the class objects of the two creatable classes.
#include <windows.h>

#include <objbase.h>

#include <atomic>

#include "action_object.h"
#include "automation/windows/com_errors.h"
#include "recognizer_object.h"
#include "server_module.h"
#include "tagwright.h"

namespace tw::server {
namespace {

using MakeObject = HRESULT (*)(REFIID iid, void** result);

// Class objects are static: they live as long as the module, and their
// references only lock the server.
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(MakeObject make) : make_(make) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    if (!result) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *result = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    tw::server::LockServer(true);
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    tw::server::LockServer(false);
    return 1;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      PrepareApartment();
      return make_(iid, result);
    } catch (...) {
      // The component refused to make the object (a list file missing, for
      // example): its error reaches the client through IErrorInfo.
      return automation::com::ReportCurrentException(nullptr);
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    tw::server::LockServer(lock != FALSE);
    return S_OK;
  }

 private:
  MakeObject make_;
};

ClassFactory recognizer_factory(&RecognizerObject::Make);
ClassFactory action_factory(&ActionObject::Make);

}  // namespace
}  // namespace tw::server

STDAPI DllGetClassObject(REFCLSID class_id, REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (IsEqualCLSID(class_id, CLSID_SmartTagRecognizerMeridel)) {
    return tw::server::recognizer_factory.QueryInterface(iid, result);
  }
  if (IsEqualCLSID(class_id, CLSID_SmartTagActionMeridel)) {
    return tw::server::action_factory.QueryInterface(iid, result);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}
