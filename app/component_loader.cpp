/*
 * Opens the component's shared library and calls two functions it exports by name. Construction
 * does all the work: it loads the file, passes the home folder and then registers the classes, and
 * a failure at any step leaves as an exception. The handle is not closed when the loader goes
 * away.
 */
#include "component_loader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace tw::app {

namespace {

// dlsym knows nothing of types, so the signature given as Function must match the exported
// function exactly; nothing checks it.
template <class Function>
Function Symbol(void* handle, const char* name, const std::filesystem::path& library) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    throw std::runtime_error("the component " + library.string() + " does not export " + name +
                             "; it belongs to another version of tagwright: build the checkout again (./run) "
                             "or reinstall (./run install)");
  }
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

ComponentLoader::ComponentLoader(const std::filesystem::path& library, const std::filesystem::path& home) {
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at a later
  // call. RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded
  // afterwards.
  handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    throw std::runtime_error("cannot load the component " + library.string() + ": " + dlerror() +
                             "; it is installed beside the tagwright program: build the checkout (./run) "
                             "or reinstall (./run install)");
  }
  // The folder is handed over before registration, and it is passed on even when empty.
  Symbol<void (*)(const char*)>(handle_, "TagwrightSetComponentFolder", library)(home.c_str());
  Symbol<void (*)()>(handle_, "TagwrightRegisterServer", library)();
}

ComponentLoader::~ComponentLoader() {
  // The library stays loaded: objects and thread-local values made by it may
  // outlive this loader until the process ends, as with an in-process server.
}

std::filesystem::path ComponentLoader::DefaultLibrary() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return program.parent_path() / "libtagwright.so";
}

}  // namespace tw::app
