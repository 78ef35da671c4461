#include <limits>
#include <optional>
#include <string>

#include "automation/error.h"
#include "automation/unicode.h"
#include "recognition/list_files.h"
#include "recognition/persisted_rowset.h"
#include "system/large_pages.h"

namespace tw::recognition {
namespace {

using automation::Raise;
namespace vberr = automation::vberr;

constexpr const char* kSource = "Tagwright";

std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path ListPath(const std::filesystem::path& component_folder, const char* file_name) {
  return component_folder / "Lists" / file_name;
}

}  // namespace

std::filesystem::path AccountListReadPath(const std::filesystem::path& component_folder) {
  return ListPath(component_folder, "AccountsTagKV.xml");
}

std::filesystem::path DatabaseListReadPath(const std::filesystem::path& component_folder) {
  return ListPath(component_folder, "OdbcSmartTagKV.xml");
}

std::filesystem::path AccountListWrittenPath(const std::filesystem::path& component_folder) {
  return ListPath(component_folder, "AccountsTagZM.xml");
}

std::filesystem::path DatabaseListWrittenPath(const std::filesystem::path& component_folder) {
  return ListPath(component_folder, "OdbcSmartTagZM.xml");
}

void LoadAccountTerms(const std::filesystem::path& component_folder, std::vector<std::string>& terms,
                      int32_t& term_count) {
  const PersistedRowset rowset(AccountListReadPath(component_folder));
  const size_t rows = rowset.row_count();
  if (rows > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 2)) {
    Raise(vberr::kOverflow, kSource,
          "The account list \"" + PathText(rowset.path()) + "\" has too many rows.");
  }
  std::vector<std::string> loaded;
  loaded.reserve(rows + 3);
  system::PreferLargePages(loaded);
  loaded.emplace_back();
  loaded.emplace_back("korvane");
  loaded.emplace_back("link");
  for (size_t row = 0; row < rows; ++row) {
    const std::optional<std::string_view> reference = rowset.Value(row, "account_ref");
    if (!reference) {
      Raise(vberr::kInvalidUseOfNull, kSource,
            "Cannot load the account list \"" + PathText(rowset.path()) + "\": row " +
                std::to_string(row + 1) +
                " has no ACCOUNT_REF value. Give the row an account reference or remove it.");
    }
    loaded.push_back(automation::LowercaseSimple(*reference));
  }
  terms = std::move(loaded);
  term_count = static_cast<int32_t>(rows + 2);
}

std::string LoadDatabaseName(const std::filesystem::path& component_folder) {
  const PersistedRowset rowset(DatabaseListReadPath(component_folder));
  if (rowset.row_count() == 0) {
    Raise(vberr::kNoCurrentRecord, kSource,
          "Cannot load the database list \"" + PathText(rowset.path()) +
              "\": it has no row. It needs one row whose odbc_name is the database to open.");
  }
  return std::string(rowset.Value(0, "odbc_name").value_or(std::string_view()));
}

}  // namespace tw::recognition
