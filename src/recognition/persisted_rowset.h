// A list file opened as a persisted rowset (ADO's XML persistence format):
// the rows are the z:row elements directly inside rs:data, in document order;
// a column's value is the row's attribute of that name, matched without
// regard to case, after standard XML attribute decoding.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace tw::recognition {

class PersistedRowset {
 public:
  // Reads and parses the file at `path`. Text that is not valid UTF-8 is
  // taken as Windows-1252, the ANSI code page other tools write such files
  // in. Raises AutomationError, the description naming the file and the
  // fault: 53 (File not found) when it does not exist, 75 (Path/File access
  // error) when it cannot be read, vberr::kRowsetFormat when it is not
  // well-formed XML (with line and column) or has no rs:data element.
  explicit PersistedRowset(const std::filesystem::path& path);
  ~PersistedRowset();
  PersistedRowset(const PersistedRowset&) = delete;
  PersistedRowset& operator=(const PersistedRowset&) = delete;

  const std::filesystem::path& path() const;
  size_t row_count() const;

  // The value of `column` in row `row` (from 0, below row_count()), or
  // nullopt when the row has no such attribute (a null value). The view
  // stays valid as long as the rowset.
  std::optional<std::string_view> Value(size_t row, std::string_view column) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace tw::recognition
