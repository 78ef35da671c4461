// tagwright init: makes a home with the list files the component reads, and
// with --demo the demo ACT! databases its lists come from.
#include <iostream>
#include <vector>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "command_hints.h"
#include "commands.h"
#include "host_session.h"
#include "json_output.h"
#include "platform/act/demo_database.h"
#include "component_settings.h"
#include "platform/act/large_database.h"
#include "platform/ado/sample_mailbox.h"
#include "recognition/list_files.h"
#include "support_files.h"

namespace tw::app {

namespace {

// A small account list: company references as the contact database would
// give them, with the characters the list files must carry safely.
const std::vector<recognition::AccountRow> kSampleAccounts = {
    {"Acme", "Acme Ltd"},
    {"AB01", "Alder & Birch"},
    {"Brightwater", "Brightwater Trading"},
    {"O'Neill", "O'Neill Supplies"},
    {"Müller", "Müller Maschinenbau GmbH"},
    {"Northwind", "Northwind Traders"},
    {"Harbour Lights", "Harbour Lights Hotel"},
    {"Quarry & Quay", "Quarry & Quay Partners"},
};

// What init did with each file: a line each, or with --json one document
// {"home": DIR, "files": [{"path": PATH, "action": "written" or "kept"}]}.
class InitReport {
 public:
  explicit InitReport(bool json) : json_(json) {}

  // True, after reporting it kept, when `path` exists and is not replaced.
  bool Kept(const std::filesystem::path& path, bool force) {
    if (std::filesystem::exists(path) && !force) {
      Add(path, "kept");
      return true;
    }
    return false;
  }
  void Written(const std::filesystem::path& path) { Add(path, "written"); }

  // The end of the report; `try_command` is a command line to try the lists.
  void Finish(const std::filesystem::path& home, const std::string& try_command) {
    if (json_) {
      PrintJsonDocument({{"home", home.string()}, {"files", files_}});
      return;
    }
    std::cout << "Home ready: " << home.string() << "\n"
              << "Try: " << try_command << "\n";
  }

 private:
  void Add(const std::filesystem::path& path, const char* action) {
    if (json_) {
      files_.push_back({{"path", path.string()}, {"action", action}});
    } else {
      std::cout << std::string(action).append(9 - std::string_view(action).size(), ' ') << path.string() << "\n";
    }
  }

  bool json_;
  nlohmann::ordered_json files_ = nlohmann::ordered_json::array();
};

// The account list of the demo: the companies of the demo database, as the
// generator would write them.
std::vector<recognition::AccountRow> CompaniesOf(const std::filesystem::path& database) {
  using automation::Call;
  using automation::CallObject;
  const automation::ObjectRef act = automation::CreateObject("ACTOLE.DATABASE");
  Call(act, "Open", {database.string()});
  const automation::ObjectRef contacts = CallObject(act, "Contact");
  std::vector<recognition::AccountRow> rows;
  for (Call(contacts, "MoveFirst"); !Call(contacts, "IsEOF").ToBoolean(); Call(contacts, "MoveNext")) {
    rows.push_back({Call(contacts, "Data", {int16_t{25}}).ToString(), Call(contacts, "Data", {int16_t{26}}).ToString()});
  }
  Call(act, "Close");
  return rows;
}

}  // namespace

int RunInit(const GlobalOptions& global, const InitOptions& options) {
  const std::filesystem::path home = ResolveHome(global);
  std::filesystem::create_directories(home / "Lists");
  std::filesystem::create_directories(home / "Database");
  const std::filesystem::path database = home / "Database" / "Demo.dbf";
  std::vector<recognition::AccountRow> accounts = kSampleAccounts;
  InitReport report(global.json);
  if (options.demo) {
    HostSession session(global);
    const std::filesystem::path shared = home / "Database" / "DemoMultiUser.dbf";
    // Made beside the old database and moved over it when complete, so a
    // failed --force keeps the old one.
    if (!report.Kept(database, options.force)) {
      BuildFileAtomically(database, true, [&options](const std::filesystem::path& building) {
        if (!options.records) {
          platform::act::CreateDemoDatabase(building, platform::act::DemoUsers::kSingleUser);
          return;
        }
        platform::act::LargeDatabaseShape shape;
        shape.sales = shape.notes = shape.activities = *options.records;
        platform::act::CreateLargeDatabase(building, shape);
      });
      report.Written(database);
    }
    if (!report.Kept(shared, options.force)) {
      BuildFileAtomically(shared, true, [](const std::filesystem::path& building) {
        platform::act::CreateDemoDatabase(building, platform::act::DemoUsers::kMultiUser);
      });
      report.Written(shared);
    }
    accounts = CompaniesOf(database);
    // The mailbox the Exchange query reads: the one the home's settings name.
    const std::string mailbox_name = ExchangeMailboxName();
    if (!report.Kept(home / "Mail" / mailbox_name, options.force)) {
      report.Written(platform::ado::CreateSampleMailbox(home, mailbox_name));
    }
  }
  const auto account_list = recognition::AccountListReadPath(home);
  if (!report.Kept(account_list, options.force)) {
    recognition::WriteListFile(account_list, accounts);
    report.Written(account_list);
  }
  const auto database_list = recognition::DatabaseListReadPath(home);
  if (!report.Kept(database_list, options.force)) {
    recognition::WriteListFile(database_list, database.string());
    report.Written(database_list);
  }
  // The sample text names accounts of the list just written: the demo's
  // companies differ from the sample list's.
  const char* sample_text = options.demo ? "Acme Ltd wrote to Smith's Hardware" : "Acme Ltd ordered from Northwind";
  report.Finish(home, CommandHint(global, std::string("recognize \"") + sample_text + "\""));
  return 0;
}

}  // namespace tw::app
