/*
 * Lists the messages of a Maildir and reads their files. ListMaildir gathers "new" and "cur"
 * through AddMessagesOf, which filters by name, file type and flags, and then sorts both together.
 * A file that vanishes during the listing is skipped, while a folder that exists but cannot be
 * opened raises an error.
 */
#include "platform/ado/maildir.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "automation/error.h"
#include "automation/regular_file.h"
#include "platform/ado/ado_errors.h"

namespace tw::platform::ado {

namespace {

// Days from the automation epoch (1899-12-30) to the Unix epoch.
constexpr double kUnixEpochSerial = 25569.0;

[[noreturn]] void RaiseAccess(const std::filesystem::path& path, const std::error_code& error) {
  automation::Raise(automation::vberr::kPathFileAccess, kJetSource,
                    "Cannot read the mail folder '" + path.string() + "': " + error.message());
}

void AddMessagesOf(const std::filesystem::path& folder, bool is_cur, std::vector<MaildirEntry>& entries) {
  std::error_code error;
  // A missing folder adds nothing and is no error, as IsMaildir accepts a folder with just one of
  // the two.
  if (!std::filesystem::is_directory(folder, error)) return;
  std::filesystem::directory_iterator it(folder, error);
  if (error) RaiseAccess(folder, error);
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) RaiseAccess(folder, error);
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code status_error;
    // symlink_status does not follow links, so a link to a regular file is left out too.
    if (it->symlink_status(status_error).type() != std::filesystem::file_type::regular) continue;
    MaildirEntry entry;
    entry.file = it->path();
    // The last ":2," counts: "a:2,RS" has its info at 1 and gives the flags "RS", hence seen. In
    // "new" the name is not searched.
    const size_t info = is_cur ? name.rfind(":2,") : std::string::npos;
    if (info != std::string::npos) entry.flags = name.substr(info + 3);
    if (entry.flags.find('T') != std::string::npos) continue;
    entry.seen = entry.flags.find('S') != std::string::npos;
    entry.size = it->file_size(status_error);
    if (status_error) continue;  // gone meanwhile
    entry.modified = AutomationDateOf(it->last_write_time(status_error));
    if (status_error) continue;
    entries.push_back(std::move(entry));
  }
}

}  // namespace

bool IsMaildir(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "cur", error) || std::filesystem::is_directory(folder / "new", error);
}

std::vector<MaildirEntry> ListMaildir(const std::filesystem::path& folder) {
  std::vector<MaildirEntry> entries;
  AddMessagesOf(folder / "new", false, entries);
  AddMessagesOf(folder / "cur", true, entries);
  // Compares file names without their folder, so messages of "new" and "cur" mix in one order.
  std::sort(entries.begin(), entries.end(), [](const MaildirEntry& a, const MaildirEntry& b) {
    return a.file.filename() < b.file.filename();
  });
  return entries;
}

std::string ReadMessagePrefix(const std::filesystem::path& file, size_t max_bytes) {
  std::string bytes;
  if (const std::error_code error = automation::ReadRegularFile(file, bytes, max_bytes)) RaiseAccess(file, error);
  return bytes;
}

// Whole seconds only. Noon UTC on 1970-01-02 is 129600 seconds, or 1.5 days, and gives 25570.5.
double AutomationDateOf(std::filesystem::file_time_type time) {
  const auto system_time = std::chrono::file_clock::to_sys(time);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(system_time.time_since_epoch()).count();
  return kUnixEpochSerial + static_cast<double>(seconds) / 86400.0;
}

}  // namespace tw::platform::ado
