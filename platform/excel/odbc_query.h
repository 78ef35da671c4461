// Queries over unixODBC, as Excel's pivot cache runs them, and the masking
// that keeps passwords out of every text the stand-in records or raises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace tw::platform::excel {

struct QueryResult {
  std::vector<std::string> columns;
  // One value per column: Double for numeric columns, Boolean for bit
  // columns, Date for date and time columns, String otherwise, Empty for NULL.
  std::vector<std::vector<automation::Variant>> rows;
};

// Connects with `connection` (an ODBC connection string such as
// "DSN=Sales;UID=me;PWD=secret;" or "Driver=SQLite3;Database=/tmp/x.db;",
// without prompting) and runs `sql`, fetching every row. A statement that
// returns no rows gives no columns. Raises 1004 whose description is the
// driver manager's and driver's diagnostics, passwords masked. Safe to call
// from any thread; each call has its own environment and connection.
QueryResult RunOdbcQuery(std::string_view connection, std::string_view sql);

// `text` with its connection-string passwords masked (MaskConnectionSecrets),
// and besides every literal occurrence in it of a password that
// `connection` carries (when at least 3 characters long, so short ones do
// not mangle the text): drivers may echo a password without its key.
std::string MaskPasswords(std::string_view text, std::string_view connection);

}  // namespace tw::platform::excel
