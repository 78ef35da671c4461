// tagwright lists promote: the step the component leaves outside. The
// generators write the "ZM" names; a recognizer reads the "KV" names; this
// copies the first over the second, asking before it replaces a list.
#include <iostream>

#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "commands.h"
#include "host_session.h"
#include "json_output.h"
#include "recognition/list_files.h"
#include "support_files.h"

namespace tw::app {

namespace {

// A path as a shell takes it: in single quotes unless it is plain.
std::string ShellQuoted(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-") ==
                           std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The two ways to have the generated lists written, as commands to type.
std::string HowToGenerate(const GlobalOptions& global) {
  const std::string tagwright =
      global.home.empty() ? "tagwright" : "tagwright --home " + ShellQuoted(global.home.string());
  return "make it with " + tagwright + " invoke 2 --text any, which asks for the database in the connection dialog, or " +
         tagwright + " call ExportRegCode, which reads the database the home's list names";
}

// One line per list for people; with --json an entry of the document.
void Report(bool json, nlohmann::ordered_json& entries, const std::filesystem::path& list, const char* action,
            const std::string& line) {
  if (json) {
    entries.push_back({{"list", list.string()}, {"action", action}});
  } else {
    std::cout << line << "\n";
  }
}

}  // namespace

int RunListsPromote(const GlobalOptions& global, const PromoteOptions& options) {
  HostSession session(global);
  const std::filesystem::path home = ResolveHome(global);
  const std::pair<std::filesystem::path, std::filesystem::path> lists[] = {
      {recognition::AccountListWrittenPath(home), recognition::AccountListReadPath(home)},
      {recognition::DatabaseListWrittenPath(home), recognition::DatabaseListReadPath(home)},
  };
  int promoted = 0;
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const auto& [written, read] : lists) {
    if (!std::filesystem::exists(written)) {
      Report(global.json, entries, written, "missing", "missing  " + written.string() + "; " + HowToGenerate(global));
      continue;
    }
    if (std::filesystem::exists(read) && !options.yes) {
      if (!session.can_ask()) {
        throw std::runtime_error("lists promote would replace " + read.string() +
                                 " and nobody is here to confirm it: run it again with --yes");
      }
      const auto answer = automation::Apartment::Current().ui().MessageBox(
          "Replace " + read.string() + " with " + written.string() + "?", automation::msgbox::kYesNo,
          "tagwright lists promote");
      if (answer != automation::MsgBoxResult::kYes) {
        Report(global.json, entries, read, "kept", "kept     " + read.string());
        continue;
      }
    }
    CopyFileAtomically(written, read);
    Report(global.json, entries, read, "promoted", "promoted " + written.filename().string() + " -> " + read.string());
    ++promoted;
  }
  if (global.json) session.PrintTranscript({{"promoted", promoted}, {"lists", entries}});
  return 0;
}

int RunListsSetDatabase(const GlobalOptions& global, const std::string& database) {
  const std::filesystem::path list = recognition::DatabaseListReadPath(ResolveHome(global));
  std::filesystem::create_directories(list.parent_path());
  recognition::WriteListFile(list, database);
  const bool password_left_out = automation::HoldsConnectionSecret(database);
  if (global.json) {
    PrintJsonDocument({{"written", list.string()}, {"password_left_out", password_left_out}});
    return 0;
  }
  std::cout << "written  " << list.string() << "\n";
  if (password_left_out) {
    std::cout << "note: list files never hold a password; the password in the connection string was left out\n";
  }
  return 0;
}

}  // namespace tw::app
