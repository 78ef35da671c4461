#include "system/component_folder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <mutex>
#include <string>

namespace tw::system {

namespace {

std::mutex folder_mutex;
std::filesystem::path installed_folder;

#if defined(_WIN32)

// The module that holds this function (the component's DLL), as an
// in-process server finds its own path; wide-character calls throughout, so
// no name passes through the ANSI code page.
std::filesystem::path FolderOfThisLibrary() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&FolderOfThisLibrary), &module)) {
    return std::filesystem::current_path();
  }
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return std::filesystem::current_path();
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);  // the name was cut: try a larger buffer
  }
  return std::filesystem::path(name).parent_path();
}

#else

std::filesystem::path FolderOfThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&FolderOfThisLibrary), &info) == 0 || info.dli_fname == nullptr) {
    return std::filesystem::current_path();
  }
  return std::filesystem::absolute(info.dli_fname).parent_path();
}

#endif

}  // namespace

std::filesystem::path ComponentFolder() {
  std::lock_guard lock(folder_mutex);
  if (!installed_folder.empty()) return installed_folder;
  return FolderOfThisLibrary();
}

void SetComponentFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(folder_mutex);
  installed_folder = folder.empty() ? folder : std::filesystem::absolute(folder).lexically_normal();
  if (installed_folder.has_filename() == false && !installed_folder.empty()) {
    installed_folder = installed_folder.parent_path();
  }
}

}  // namespace tw::system
