/*
 * Turns a class name into a live COM object that the runtime can call like its own.
 * CreateComObject resolves the text to a CLSID, asks COM for an IDispatch and wraps it in a
 * ComObject. A failure at either step goes to RaiseCannotCreate, which puts the status into words.
 */
#include "automation/windows/com_classes.h"

#include <objbase.h>

#include <string>

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/windows/com_object.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

[[noreturn]] void RaiseCannotCreate(std::string_view key, HRESULT status) {
  std::string reason;
  switch (status) {
    case CO_E_CLASSSTRING:
    case REGDB_E_CLASSNOTREG:
      reason = "it is not registered on this machine";
      break;
    case CO_E_NOTINITIALIZED:
      reason = "COM is not initialised on this thread";
      break;
    case E_NOINTERFACE:
      reason = "the object cannot be called late-bound (no IDispatch)";
      break;
    default:
      reason = "the system reports status " + std::to_string(static_cast<uint32_t>(status));
  }
  Raise(vberr::kCannotCreateObject, "CreateObject",
        "ActiveX component can't create object: \"" + std::string(key) + "\": " + reason +
            ". Install the application, or check its registration.");
}

}  // namespace

ObjectRef CreateComObject(std::string_view key) {
  const std::wstring wide = Widen(key);
  CLSID class_id;
  // A leading brace selects the class identifier form; other text, such as
  // "Scripting.FileSystemObject", is looked up as a ProgID. The empty test must come first, since
  // front() on an empty view is undefined.
  HRESULT status = !key.empty() && key.front() == '{' ? CLSIDFromString(wide.c_str(), &class_id)
                                                      : CLSIDFromProgID(wide.c_str(), &class_id);
  if (FAILED(status)) RaiseCannotCreate(key, status);
  IDispatch* dispatch = nullptr;
  status = CoCreateInstance(class_id, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // A success status with a null pointer is reported as E_NOINTERFACE, because the success code
  // would explain nothing.
  if (FAILED(status) || !dispatch) RaiseCannotCreate(key, FAILED(status) ? status : E_NOINTERFACE);
  ObjectRef object = std::make_shared<ComObject>(dispatch);
  // The wrapper added a reference of its own, so the one CoCreateInstance returned is given back.
  dispatch->Release();
  return object;
}

void UseComClassesForUnknownProgIds() { ClassRegistry::Instance().SetFallback(&CreateComObject); }

}  // namespace tw::automation::com
