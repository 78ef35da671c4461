#include "system/component_folder.h"

#include <dlfcn.h>

#include <mutex>

namespace tw::system {

namespace {

std::mutex folder_mutex;
std::filesystem::path installed_folder;

std::filesystem::path FolderOfThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&FolderOfThisLibrary), &info) == 0 || info.dli_fname == nullptr) {
    return std::filesystem::current_path();
  }
  return std::filesystem::absolute(info.dli_fname).parent_path();
}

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
