// Loads the component library the way Office loads an in-process server:
// from the file, then asks it to register its classes with the runtime.
#pragma once

#include <filesystem>

namespace tw::app {

class ComponentLoader {
 public:
  // Loads libtagwright from `library` and registers its classes; when `home`
  // is not empty, the component runs as if installed there. Throws
  // std::runtime_error saying what failed when the library cannot be loaded.
  ComponentLoader(const std::filesystem::path& library, const std::filesystem::path& home);
  ~ComponentLoader();
  ComponentLoader(const ComponentLoader&) = delete;
  ComponentLoader& operator=(const ComponentLoader&) = delete;

  // The library beside the running program.
  static std::filesystem::path DefaultLibrary();

 private:
  void* handle_ = nullptr;
};

}  // namespace tw::app
