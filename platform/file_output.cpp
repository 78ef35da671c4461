/*
 * Thin layer over the system's file writer: it supplies the file system or the candidate names,
 * and the writer does the rest. A taken name is overwritten by the replacing call but counts as a
 * collision for the two creating ones.
 */
#include "platform/file_output.h"

#include <string>

#include "automation/error.h"
#include "system/file_writer.h"

namespace tw::platform {
namespace {

// Names beyond this many collisions in one folder are refused rather than
// searched for ever.
constexpr int kMaxNameAttempts = 10000;

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view contents,
                           std::string_view source) {
  system::ReplaceFileAtomically(target, contents, system::DefaultFileSystem(), source);
}

bool CreateFileAtomically(const std::filesystem::path& target, std::string_view contents, std::string_view source) {
  // The callback ignores the attempt number and one attempt is allowed, so a taken target ends the
  // search with an empty result, hence false.
  return system::CreateNewFileAtomically([&](int) { return target; }, 1, contents, source).has_value();
}

std::filesystem::path CreateUniqueFileAtomically(const std::filesystem::path& folder, std::string_view stem,
                                                 std::string_view extension, std::string_view contents,
                                                 std::string_view source) {
  const auto name_for = [&](int attempt) {
    // Stem "a" with ".ics" gives "a.ics" on attempt 1, then "a-2.ics"; there is no "a-1.ics".
    const std::string suffix = attempt == 1 ? std::string() : "-" + std::to_string(attempt);
    return folder / (std::string(stem) + suffix + std::string(extension));
  };
  if (auto created = system::CreateNewFileAtomically(name_for, kMaxNameAttempts, contents, source)) return *created;
  automation::Raise(automation::vberr::kPathFileAccess, std::string(source),
                    "Cannot write a new file \"" + name_for(1).string() + "\": " + std::to_string(kMaxNameAttempts) +
                        " files of that name are there already; move some away");
}

}  // namespace tw::platform
