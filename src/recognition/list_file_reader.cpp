/*
 * Loads the two list files: the account list as lower-cased terms, the database list as one name.
 * LoadAccountTerms first tries the one-pass column reader and falls back to a PersistedRowset.
 * Both routes feed the same AccountTermSink, so the fixed slots, the lower-casing and the check
 * for missing values are the same for either.
 */
#include <limits>
#include <optional>
#include <string>

#include "automation/error.h"
#include "automation/unicode.h"
#include "recognition/list_file_input.h"
#include "recognition/list_files.h"
#include "recognition/persisted_rowset.h"
#include "recognition/stored_layout.h"
#include "recognition/text_measures.h"

namespace tw::recognition {
namespace {

using automation::Raise;
namespace vberr = automation::vberr;

using automation::kComponentErrorSource;

std::filesystem::path ListPath(const std::filesystem::path& component_folder, const char* file_name) {
  return component_folder / "Lists" / file_name;
}

// ASCII text is copied into the table first and lowered there, which spares a temporary string.
// Other text goes through LowercaseSimple, because the A to Z loop would leave its non-ASCII
// letters as they are.
void AppendLowered(TermTable& terms, std::string_view value) {
  if (!IsAscii(value)) {
    terms.Append(automation::LowercaseSimple(value));
    return;
  }
  char* const term = terms.Append(value);
  for (size_t i = 0; i < value.size(); ++i) {
    if (term[i] >= 'A' && term[i] <= 'Z') term[i] = static_cast<char>(term[i] - 'A' + 'a');
  }
}

// Builds the term table from the ACCOUNT_REF values as they are read.
class AccountTermSink : public StoredColumnSink {
 public:
  explicit AccountTermSink(TermTable& terms) : terms_(terms) {}

  // Starts from nothing each time: when the one-pass reader gives up after delivering some rows,
  // LoadAccountTerms calls Begin again and those rows must not stay.
  void Begin(uint64_t file_bytes) override {
    terms_.Clear();
    // A written row line takes some 40 bytes or more, its reference
    // rarely more than a quarter of them: room made once, not grown copy
    // by copy, for the lists the component writes.
    terms_.Reserve(3 + file_bytes / 40, file_bytes / 4);
    // These three slots put row r (from 0) at index r + 3; LoadAccountTerms subtracts the same 3.
    terms_.Append("");
    terms_.Append("korvane");
    terms_.Append("link");
    missing_row_.reset();
  }
  void Value(size_t row, std::optional<std::string_view> value) override {
    if (!value) {
      // Only the first gap is kept, for the error message. The empty term holds the row's place,
      // so the row count stays right.
      if (!missing_row_) missing_row_ = row;
      terms_.Append("");
      return;
    }
    AppendLowered(terms_, *value);
  }
  // The first row without a value, if any.
  std::optional<size_t> missing_row() const { return missing_row_; }

 private:
  TermTable& terms_;
  std::optional<size_t> missing_row_;
};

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

void LoadAccountTerms(const std::filesystem::path& component_folder, TermTable& terms, int32_t& term_count) {
  const std::filesystem::path path = AccountListReadPath(component_folder);
  TermTable loaded;
  AccountTermSink sink(loaded);
  if (!ReadStoredColumn(path, "account_ref", sink)) {
    const PersistedRowset rowset(path);
    sink.Begin(0);
    for (size_t row = 0; row < rowset.row_count(); ++row) sink.Value(row, rowset.Value(row, "account_ref"));
  }
  // Five rows make a table of 8 slots: rows is 5 and term_count becomes 7, the index of the last
  // term. An empty list gives term_count 2.
  const size_t rows = loaded.size() - 3;
  // The limit is 2 below the int32_t maximum because rows + 2 must still fit the cast at the end.
  if (rows > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 2)) {
    Raise(vberr::kOverflow, kComponentErrorSource,
          "The account list \"" + ListPathText(path) + "\" has too many rows.");
  }
  if (const std::optional<size_t> row = sink.missing_row()) {
    Raise(vberr::kInvalidUseOfNull, kComponentErrorSource,
          "Cannot load the account list \"" + ListPathText(path) + "\": row " + std::to_string(*row + 1) +
              " has no ACCOUNT_REF value. Give the row an account reference or remove it.");
  }
  // The caller's table is touched only here, after both checks have passed; moving this up would
  // break the promise that a failure leaves it unchanged.
  terms = std::move(loaded);
  term_count = static_cast<int32_t>(rows + 2);
}

void LoadAccountTerms(const std::filesystem::path& component_folder, std::vector<std::string>& terms,
                      int32_t& term_count) {
  TermTable table;
  int32_t count = 0;
  LoadAccountTerms(component_folder, table, count);
  terms.assign(table.begin(), table.end());
  term_count = count;
}

std::string LoadDatabaseName(const std::filesystem::path& component_folder) {
  const PersistedRowset rowset(DatabaseListReadPath(component_folder));
  // Must come before Value(0, ...), which indexes the row without a check of its own.
  if (rowset.row_count() == 0) {
    Raise(vberr::kNoCurrentRecord, kComponentErrorSource,
          "Cannot load the database list \"" + ListPathText(rowset.path()) +
              "\": it has no row. It needs one row whose odbc_name is the database to open.");
  }
  // Copied into a string because the view points into text owned by rowset, which is gone once
  // this function returns.
  return std::string(rowset.Value(0, "odbc_name").value_or(std::string_view()));
}

}  // namespace tw::recognition
