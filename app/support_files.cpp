#include "support_files.h"

#include <stdexcept>

namespace tw::app {

void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::path temporary = to;
  temporary += ".promoting";
  std::error_code error;
  std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::rename(temporary, to, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot copy " + from.string() + " over " + to.string() + ": " + error.message());
  }
}

}  // namespace tw::app
