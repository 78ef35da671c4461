/*
 * Finds the folder on disk that stands for a mailbox or a mail folder. FindMailbox resolves the
 * owner under MailRoot, and FindMailFolder goes down from that result one name at a time. Both
 * check a name with IsSafeFolderName before ChildFolder joins it to a path, and both raise an
 * error that tells the user which path was missing and how to create it. Nothing is created or
 * changed here.
 */
#include "platform/ado/mail_store.h"

#include <optional>
#include <string>
#include <system_error>

#include "automation/unicode.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/maildir.h"

namespace tw::platform::ado {

namespace {

constexpr std::string_view kHowToMakeMailbox =
    "Create it with a Maildir for each mail folder inside (Inbox/cur, Inbox/new, Inbox/tmp), or run "
    "tagwright init --demo for a sample mailbox.";
constexpr std::string_view kHowToMakeFolder =
    "A mail folder is a Maildir: a folder with cur, new and tmp inside.";

// The child folder of `parent` called `name`, ignoring case; an exact match
// wins over one that differs in case only.
std::optional<std::filesystem::path> ChildFolder(const std::filesystem::path& parent, std::string_view name) {
  // `name` must have passed IsSafeFolderName: joined unchecked, ".." would leave the parent and an
  // absolute path would replace it.
  std::error_code error;
  if (std::filesystem::is_directory(parent / std::string(name), error)) return parent / std::string(name);
  const std::string wanted = automation::LowercaseSimple(name);
  std::optional<std::filesystem::path> found;
  std::filesystem::directory_iterator it(parent, error);
  if (error) return std::nullopt;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return std::nullopt;
    std::error_code status_error;
    if (!it->is_directory(status_error)) continue;
    if (automation::LowercaseSimple(it->path().filename().string()) != wanted) continue;
    // Directory order is unspecified, so among several matches the smallest name wins: "inbox"
    // finds "INBOX" before "Inbox" wherever both exist.
    if (!found || it->path().filename() < found->filename()) found = it->path();
  }
  return found;
}

[[noreturn]] void RaiseNoTable(std::string_view table, const std::filesystem::path& where, std::string_view why) {
  RaiseAdo(aderr::kNoSuchTable, kJetSource,
           "The Microsoft Jet database engine cannot find the input table or query '" + std::string(table) + "'. " +
               std::string(why) + " (" + where.string() + "). " + std::string(kHowToMakeFolder));
}

}  // namespace

std::filesystem::path MailRoot(const std::filesystem::path& home) { return home / "Mail"; }

bool IsSafeFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  for (char c : name) {
    // Without the cast, bytes of non-ASCII UTF-8 letters would be negative where char is signed,
    // and names holding them would be refused as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::filesystem::path FindMailbox(const std::filesystem::path& home, std::string_view owner) {
  if (!IsSafeFolderName(owner)) {
    RaiseJet("The mailbox '" + std::string(owner) +
             "' cannot be a folder name: give a display name without / \\ < > : \" | ? * or control characters.");
  }
  const std::filesystem::path root = MailRoot(home);
  // A missing Mail folder ends here as well, since ChildFolder gives nullopt for a parent it
  // cannot list.
  if (std::optional<std::filesystem::path> mailbox = ChildFolder(root, owner)) return *mailbox;
  RaiseJet("The mailbox 'Mailbox - " + std::string(owner) + "' was not found: there is no folder " +
           (root / std::string(owner)).string() + ". " + std::string(kHowToMakeMailbox));
}

std::filesystem::path FindMailFolder(const std::filesystem::path& mailbox, const std::vector<std::string>& folder_path,
                                     std::string_view table) {
  std::filesystem::path current = mailbox;
  std::vector<std::string> names = folder_path;
  // The table is simply the last step down: folder_path {"Inbox"} with table "Projects" leads to
  // Inbox/Projects in the mailbox.
  names.emplace_back(table);
  for (const std::string& name : names) {
    if (!IsSafeFolderName(name)) RaiseNoTable(table, current, "'" + name + "' cannot be a folder name");
    std::optional<std::filesystem::path> child = ChildFolder(current, name);
    if (!child) RaiseNoTable(table, current / name, "There is no such mail folder");
    // Each step goes on from the folder as found, so a difference in case at one level does not
    // disturb the next.
    current = *child;
  }
  // Only the last folder has to be a Maildir; those on the way may be plain folders.
  if (!IsMaildir(current)) RaiseNoTable(table, current, "The folder holds neither cur nor new");
  return current;
}

}  // namespace tw::platform::ado
