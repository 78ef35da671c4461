// DllRegisterServer and DllUnregisterServer: the two classes (CLSID, ProgID,
// InprocServer32 with ThreadingModel=Apartment), the type library, the dual
// default interface, and Office's smart tag lists in the current user's
// hive. Unregistering removes all of it and nothing else.
//
// The type library's keys are written here rather than by RegisterTypeLib:
// that would also claim Office's own smart tag interfaces for this DLL, and
// unregistering would then remove Office's keys.
#include <windows.h>

#include <olectl.h>

#include <string>
#include <vector>

#include "automation/windows/wide_text.h"
#include "component_identity.h"
#include "server_module.h"

namespace tw::server {
namespace {

using automation::com::Widen;

// The typelib marshaller, for the dual interface across apartments.
constexpr const wchar_t* kTypeLibraryMarshaller = L"{00020424-0000-0000-C000-000000000046}";
// Ends in a backslash because the list name and the class identifier are appended directly, as in
// Smart Tag\Recognizers\{class id}.
constexpr const wchar_t* kOfficeSmartTags = L"Software\\Microsoft\\Office\\Common\\Smart Tag\\";
#if defined(_WIN64)
// Names the subkey under the library's locale that holds the DLL's path. It follows the bitness of
// the build, as COM looks the library up by platform.
constexpr const wchar_t* kPlatform = L"win64";
#else
constexpr const wchar_t* kPlatform = L"win32";
#endif

// One string value to write. Several entries may name the same key, as InprocServer32 does for its
// path and its ThreadingModel.
struct Value {
  HKEY root;
  std::wstring key;
  std::wstring name;  // empty: the key's default value
  std::wstring data;
};

// What differs between the two classes. The identifiers are narrow strings and pass through Widen
// before they become key names.
struct ClassNames {
  const char* prog_id;
  const char* class_id;
  const wchar_t* title;
  const wchar_t* office_list;  // "Recognizers" or "Actions"
};

// Both OwnedKeys and Values loop over this table, so a class added here is registered and also
// removed.
const ClassNames kClasses[] = {
    {kRecognizerProgId, kRecognizerClassId, L"SmartTagRecognizerMeridel", L"Recognizers"},
    {kActionProgId, kActionClassId, L"SmartTagActionMeridel", L"Actions"},
};

// The same text names the type library's version key and fills the VERSION and Version values, so
// the three agree.
std::wstring Version() { return std::to_wstring(kTypeLibraryMajor) + L"." + std::to_wstring(kTypeLibraryMinor); }

// The locale key is hexadecimal without prefix or padding: 1033 would give "409" and 0 gives "0".
std::wstring LocaleKey() {
  wchar_t text[16];
  swprintf(text, 16, L"%x", kTypeLibraryLocale);
  return text;
}

// The keys each registration owns: removing them removes it.
std::vector<std::pair<HKEY, std::wstring>> OwnedKeys() {
  // Only the topmost keys are listed, since RemoveAll deletes whole trees: eight keys cover the 27
  // values that Values builds. A value added there must lie under one of these, or unregistering
  // leaves it behind.
  std::vector<std::pair<HKEY, std::wstring>> keys;
  for (const ClassNames& names : kClasses) {
    keys.emplace_back(HKEY_CLASSES_ROOT, L"CLSID\\" + Widen(names.class_id));
    keys.emplace_back(HKEY_CLASSES_ROOT, Widen(names.prog_id));
    keys.emplace_back(HKEY_CURRENT_USER,
                      kOfficeSmartTags + std::wstring(names.office_list) + L"\\" + Widen(names.class_id));
  }
  keys.emplace_back(HKEY_CLASSES_ROOT, L"TypeLib\\" + Widen(kTypeLibraryId));
  keys.emplace_back(HKEY_CLASSES_ROOT, L"Interface\\" + Widen(kActionInterfaceId));
  return keys;
}

std::vector<Value> Values() {
  const std::wstring path = ModulePath();
  // The part before the last backslash, so C:\Tools\x.dll gives C:\Tools. It serves as the type
  // library's HELPDIR.
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  const std::wstring library = Widen(kTypeLibraryId);
  std::vector<Value> values;
  for (const ClassNames& names : kClasses) {
    const std::wstring clsid = L"CLSID\\" + Widen(names.class_id);
    const std::wstring prog_id = Widen(names.prog_id);
    values.push_back({HKEY_CLASSES_ROOT, clsid, L"", names.title});
    values.push_back({HKEY_CLASSES_ROOT, clsid + L"\\InprocServer32", L"", path});
    // A named value beside the path, in the same key. With Apartment, COM creates the object in a
    // single-threaded apartment and marshals calls from other apartments.
    values.push_back({HKEY_CLASSES_ROOT, clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"});
    values.push_back({HKEY_CLASSES_ROOT, clsid + L"\\ProgID", L"", prog_id});
    values.push_back({HKEY_CLASSES_ROOT, clsid + L"\\TypeLib", L"", library});
    values.push_back({HKEY_CLASSES_ROOT, clsid + L"\\VERSION", L"", Version()});
    values.push_back({HKEY_CLASSES_ROOT, prog_id, L"", names.title});
    values.push_back({HKEY_CLASSES_ROOT, prog_id + L"\\CLSID", L"", Widen(names.class_id)});
    // The key is named by the class identifier and its default value is the ProgID. Being in
    // HKEY_CURRENT_USER, it counts only for the user who registers.
    values.push_back({HKEY_CURRENT_USER,
                      kOfficeSmartTags + std::wstring(names.office_list) + L"\\" + Widen(names.class_id), L"",
                      prog_id});
  }
  const std::wstring version = L"TypeLib\\" + library + L"\\" + Version();
  values.push_back({HKEY_CLASSES_ROOT, version, L"", Widen(kTypeLibraryName)});
  // The path is the DLL itself, because the type library is a resource in it.
  values.push_back({HKEY_CLASSES_ROOT, version + L"\\" + LocaleKey() + L"\\" + kPlatform, L"", path});
  values.push_back({HKEY_CLASSES_ROOT, version + L"\\FLAGS", L"", L"0"});
  values.push_back({HKEY_CLASSES_ROOT, version + L"\\HELPDIR", L"", folder});
  const std::wstring interface_key = L"Interface\\" + Widen(kActionInterfaceId);
  values.push_back({HKEY_CLASSES_ROOT, interface_key, L"", L"_SmartTagActionMeridel"});
  values.push_back({HKEY_CLASSES_ROOT, interface_key + L"\\ProxyStubClsid", L"", kTypeLibraryMarshaller});
  values.push_back({HKEY_CLASSES_ROOT, interface_key + L"\\ProxyStubClsid32", L"", kTypeLibraryMarshaller});
  // The typelib marshaller finds the interface's description through this identifier and version,
  // so cross-apartment calls depend on both values.
  values.push_back({HKEY_CLASSES_ROOT, interface_key + L"\\TypeLib", L"", library});
  values.push_back({HKEY_CLASSES_ROOT, interface_key + L"\\TypeLib", L"Version", Version()});
  return values;
}

bool Write(const Value& value) {
  HKEY key = nullptr;
  // Creates missing parent keys and opens a key that exists already, so values may come in any
  // order and registering again overwrites them.
  if (RegCreateKeyExW(value.root, value.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The size is in bytes and includes the terminator: "Apartment" has 9 characters, so 20 bytes
  // are written.
  const LONG status = RegSetValueExW(key, value.name.empty() ? nullptr : value.name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.data.c_str()),
                                     static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

HRESULT RemoveAll() {
  HRESULT result = S_OK;
  for (const auto& [root, key] : OwnedKeys()) {
    const LONG status = RegDeleteTreeW(root, key.c_str());
    // A key that is absent counts as removed, so unregistering twice succeeds and a rollback can
    // run after only some values were written. Another failure is remembered, but the loop goes on
    // to the remaining keys.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) result = SELFREG_E_CLASS;
  }
  return result;
}

}  // namespace
}  // namespace tw::server

STDAPI DllRegisterServer() {
  // Stops at the first value that cannot be written. The status then reports that failure,
  // whatever the removal returns.
  for (const auto& value : tw::server::Values()) {
    if (!tw::server::Write(value)) {
      tw::server::RemoveAll();  // no half registration
      return SELFREG_E_CLASS;
    }
  }
  return S_OK;
}

STDAPI DllUnregisterServer() { return tw::server::RemoveAll(); }
