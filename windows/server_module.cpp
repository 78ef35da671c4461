// DllMain, DllCanUnloadNow and the server's process-wide state, plus two
// entry points for hosts that drive the component without a person: they
// give the calling thread the scripted user interface and read its
// transcript (what the component showed), as the Linux host does.
#include "server_module.h"

#include <oleauto.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "automation/apartment.h"
#include "automation/scripted_ui.h"
#include "automation/windows/com_classes.h"
#include "automation/windows/exported_object.h"
#include "automation/windows/wide_text.h"
#include "automation/windows/win32_ui.h"

extern "C" void TagwrightRegisterServer();

namespace tw::server {
namespace {

HMODULE module_handle = nullptr;
std::atomic<long> live_objects{0};
std::atomic<long> locks{0};

std::string FieldText(const automation::Variant& value) {
  switch (value.type()) {
    case automation::VarType::kObject:
      return value.ObjectValue() ? std::string(value.ObjectValue()->TypeName()) : "Nothing";
    case automation::VarType::kArray:
      return "(array)";
    case automation::VarType::kMissing:
      return "(missing)";
    default:
      return value.ToString();
  }
}

}  // namespace

HMODULE Module() { return module_handle; }

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module_handle, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

HRESULT TypeInfoOf(REFGUID id, ITypeInfo** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // Loaded once; a type library may be used from any thread.
  static ITypeLib* const library = [] {
    ITypeLib* loaded = nullptr;
    return SUCCEEDED(LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, &loaded)) ? loaded : nullptr;
  }();
  if (!library) return TYPE_E_CANTLOADLIBRARY;
  return library->GetTypeInfoOfGuid(id, result);
}

void ObjectMade() { ++live_objects; }
void ObjectGone() { --live_objects; }
void LockServer(bool lock) { lock ? ++locks : --locks; }

bool CanUnload() {
  return live_objects.load() == 0 && locks.load() == 0 && automation::com::ExportedObject::LiveCount() == 0;
}

void PrepareApartment() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    TagwrightRegisterServer();
    automation::com::UseComClassesForUnknownProgIds();
  });
  automation::Apartment& apartment = automation::Apartment::Current();
  if (!apartment.has_user_interface()) {
    apartment.SetUserInterface(std::make_shared<automation::com::Win32UserInterface>());
  }
}

}  // namespace tw::server

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    tw::server::module_handle = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return tw::server::CanUnload() ? S_OK : S_FALSE; }

// For hosts without a person: the calling thread answers questions from a
// script of its own (none queued: message boxes with only OK are recorded,
// anything else fails clearly) instead of showing windows.
STDAPI TagwrightUseScriptedUserInterface() {
  tw::automation::Apartment::Current().SetUserInterface(std::make_shared<tw::automation::ScriptedUserInterface>());
  return S_OK;
}

// The calling thread's transcript, one event a line: its kind, then
// "name=value" fields separated by "; ". The caller frees *text.
STDAPI TagwrightTranscriptText(BSTR* text) {
  if (!text) return E_POINTER;
  std::string lines;
  for (const auto& event : tw::automation::Apartment::Current().transcript().events()) {
    lines += event.kind;
    const char* separator = " ";
    for (const auto& [name, value] : event.fields) {
      lines += separator + name + "=" + tw::server::FieldText(value);
      separator = "; ";
    }
    lines += "\n";
  }
  *text = tw::automation::com::NewBstr(lines);
  return *text ? S_OK : E_OUTOFMEMORY;
}

}  // extern "C"
