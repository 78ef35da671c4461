// tagwright init: makes a home with the list files the component reads.
#include <iostream>
#include <vector>

#include "commands.h"
#include "recognition/list_files.h"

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

bool WriteIfMissing(const std::filesystem::path& path, bool force, auto write) {
  if (std::filesystem::exists(path) && !force) {
    std::cout << "kept     " << path.string() << "\n";
    return false;
  }
  write(path);
  std::cout << "written  " << path.string() << "\n";
  return true;
}

}  // namespace

int RunInit(const GlobalOptions& global, const InitOptions& options) {
  const std::filesystem::path home = ResolveHome(global);
  std::filesystem::create_directories(home / "Lists");
  std::filesystem::create_directories(home / "Database");
  const std::string database = (home / "Database" / "Demo.dbf").string();
  WriteIfMissing(recognition::AccountListReadPath(home), options.force,
                 [](const auto& path) { recognition::WriteListFile(path, kSampleAccounts); });
  WriteIfMissing(recognition::DatabaseListReadPath(home), options.force,
                 [&](const auto& path) { recognition::WriteListFile(path, database); });
  std::cout << "Home ready: " << home.string() << "\n"
            << "Try: tagwright --home " << home.string() << " recognize \"Acme Ltd ordered from Northwind\"\n";
  return 0;
}

}  // namespace tw::app
