// tagwright lists promote: the step the component leaves outside. The
// generators write the "ZM" names; a recognizer reads the "KV" names; this
// copies the first over the second, asking before it replaces a list.
#include <iostream>

#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "commands.h"
#include "host_session.h"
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

}  // namespace

int RunListsPromote(const GlobalOptions& global, const PromoteOptions& options) {
  HostSession session(global);
  const std::filesystem::path home = ResolveHome(global);
  const std::pair<std::filesystem::path, std::filesystem::path> lists[] = {
      {recognition::AccountListWrittenPath(home), recognition::AccountListReadPath(home)},
      {recognition::DatabaseListWrittenPath(home), recognition::DatabaseListReadPath(home)},
  };
  int promoted = 0;
  for (const auto& [written, read] : lists) {
    if (!std::filesystem::exists(written)) {
      std::cout << "missing  " << written.string() << "; " << HowToGenerate(global) << "\n";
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
        std::cout << "kept     " << read.string() << "\n";
        continue;
      }
    }
    CopyFileAtomically(written, read);
    std::cout << "promoted " << written.filename().string() << " -> " << read.string() << "\n";
    ++promoted;
  }
  if (global.json) session.PrintTranscript({{"promoted", promoted}});
  return 0;
}

int RunListsSetDatabase(const GlobalOptions& global, const std::string& database) {
  const std::filesystem::path list = recognition::DatabaseListReadPath(ResolveHome(global));
  std::filesystem::create_directories(list.parent_path());
  recognition::WriteListFile(list, database);
  std::cout << "written  " << list.string() << "\n";
  if (automation::HoldsConnectionSecret(database)) {
    std::cout << "note: list files never hold a password; the password in the connection string was left out\n";
  }
  return 0;
}

}  // namespace tw::app
