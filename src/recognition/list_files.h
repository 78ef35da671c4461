// The component's list files, kept in the Lists subfolder of its own folder:
// the account list (ACCOUNT_REF, ACCOUNT_NAME: the terms the recognizer
// marks) and the database list (one row whose odbc_name is the database the
// action procedures open). Readers open the "KV" names; writers create the
// "ZM" names, so a regenerated list takes effect only once it has been
// copied over the read name outside the component.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/term_table.h"
#include "system/file_writer.h"

namespace tw::recognition {

std::filesystem::path AccountListReadPath(const std::filesystem::path& component_folder);
std::filesystem::path DatabaseListReadPath(const std::filesystem::path& component_folder);
std::filesystem::path AccountListWrittenPath(const std::filesystem::path& component_folder);
std::filesystem::path DatabaseListWrittenPath(const std::filesystem::path& component_folder);

// Fills the recognizer's term table from the account list: terms[0] is
// unused (empty), terms[1] "korvane", terms[2] "link", then the ACCOUNT_REF
// of every row in file order, lower-cased; term_count = rows + 2, the last
// slot in use. The table is sized to the list, so there is no row limit.
// A file in the layout the component writes is read in one pass through a
// small buffer; any other goes through PersistedRowset.
// Raises AutomationError (the description names the file): the read errors
// of PersistedRowset, and 94 (Invalid use of Null) naming the row when a row
// has no ACCOUNT_REF. On failure `terms` and `term_count` are unchanged.
void LoadAccountTerms(const std::filesystem::path& component_folder, TermTable& terms, int32_t& term_count);
// The same terms, one string each.
void LoadAccountTerms(const std::filesystem::path& component_folder, std::vector<std::string>& terms,
                      int32_t& term_count);

// The odbc_name of the database list's first row, unchanged (not
// lower-cased); a row without odbc_name (a null value) gives "". Raises the
// read errors of PersistedRowset, and vberr::kNoCurrentRecord when the list
// has no row.
std::string LoadDatabaseName(const std::filesystem::path& component_folder);

struct AccountRow {
  std::string reference;  // ACCOUNT_REF
  std::string name;       // ACCOUNT_NAME
};

enum class ListKind { kAccounts, kDatabase };

// The layout's lines, without their line ends (every line of a list file
// ends with CRLF): the 16 head lines of a kind, a row line, the two closing
// lines. Writers that stream rows build the file from these.
std::span<const std::string_view> ListFileHead(ListKind kind);
std::string AccountRowLine(const AccountRow& row);
// The database list's one row, with any password left out.
std::string DatabaseRowLine(std::string_view database_name);
std::span<const std::string_view> ListFileTail();

// Writes the account list at `written_name` with one row per element of
// `rows`, in order, replacing any file there atomically. Values are escaped
// as EscapeAccountValue says. Raises AutomationError 75 naming the file when
// it cannot be written; the previous file is then left intact.
void WriteListFile(const std::filesystem::path& written_name, std::span<const AccountRow> rows,
                   system::FileSystem& file_system = system::DefaultFileSystem());

// Writes the database list at `written_name`, its one row holding
// `database_name` with any password left out (RemoveConnectionSecrets) and
// escaped as EscapeDatabaseName says. Fails as the account list overload.
void WriteListFile(const std::filesystem::path& written_name, std::string_view database_name,
                   system::FileSystem& file_system = system::DefaultFileSystem());

}  // namespace tw::recognition
