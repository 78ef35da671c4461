// Which home the commands work on, when none is named on the command line.
#include <cstdlib>
#include <stdexcept>

#include "commands.h"

namespace tw::app {

namespace {

// The value of `name` when it is set and not empty.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultHome() {
  // XDG base directories: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* data = Environment("XDG_DATA_HOME"); data && std::filesystem::path(data).is_absolute()) {
    return std::filesystem::path(data) / "tagwright";
  }
  if (const char* user_home = Environment("HOME")) {
    return std::filesystem::absolute(user_home) / ".local" / "share" / "tagwright";
  }
  throw std::runtime_error(
      "no home for the component: neither --home, TAGWRIGHT_HOME, XDG_DATA_HOME nor HOME is set. Give --home DIR "
      "(tagwright --home DIR init makes one)");
}

std::filesystem::path ResolveHome(const GlobalOptions& global) {
  if (!global.home.empty()) return std::filesystem::absolute(global.home);
  if (const char* home = Environment("TAGWRIGHT_HOME")) return std::filesystem::absolute(home);
  return DefaultHome();
}

}  // namespace tw::app
