/*
 * Writes files so that a target changes only once its new content is complete: one function copies
 * an existing file, the other lets a callback build the file in a private folder.
 */
#include "support_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "automation/error.h"
#include "system/file_writer.h"

namespace tw::app {

void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::string failed = "cannot copy " + from.string() + " over " + to.string() + ": ";
  std::error_code error;
  // symlink_status does not follow links, so a link is refused even when it leads to a regular
  // file; a missing path is refused with the same message.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(from, error))) {
    throw std::runtime_error(failed + "it is not a regular file");
  }
  std::ifstream in(from, std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Catches a file that could not be opened, which sets failbit but not eofbit.
  if (!in.good() && !in.eof()) throw std::runtime_error(failed + "it cannot be read");
  try {
    system::ReplaceFileAtomically(to, contents);
  } catch (const automation::AutomationError& write_error) {
    throw std::runtime_error(failed + write_error.description());
  }
}

void BuildFileAtomically(const std::filesystem::path& target, bool replace,
                         const std::function<void(const std::filesystem::path&)>& build) {
  const system::PrivateFolderBeside folder(target);
  const std::filesystem::path building = folder.path() / target.filename();
  build(building);
  if (!system::MoveIntoPlace(building, target, replace)) {
    throw std::runtime_error(target.string() + " appeared while it was being made, and was left as it is");
  }
}

}  // namespace tw::app
