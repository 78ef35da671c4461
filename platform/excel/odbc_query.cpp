/*
 * Runs one SQL statement over a fresh ODBC connection and returns the column names and rows as
 * Variants. RunOdbcQuery creates an OdbcQuery, whose Run connects, executes, describes the columns
 * and fetches row by row. Nearly every ODBC result goes through Check, which turns a failure into
 * an Excel error with passwords masked. The handles live in members, so the destructor releases
 * them after success and failure alike.
 */
#include "platform/excel/odbc_query.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include "automation/connection_secrets.h"
#include "automation/vb_dates.h"
#include "platform/excel/excel_error.h"

namespace tw::platform::excel {

using automation::Variant;

namespace {

// Joins the handle's diagnostic records, numbered from 1, until the driver manager has no more. A
// message longer than the buffer is cut but still counts as a success.
std::string Diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle) {
  std::string text;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(handle_type, handle, record, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    if (!text.empty()) text += '\n';
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? "[ODBC] The data source refused the request." : text;
}

// Drivers such as SQLite's load the ODBC installer library for every
// connection and unload it afterwards, losing what it cached each time.
// Holding it loaded for the process keeps that memory reachable and reused.
void KeepInstallerLibraryLoaded() {
  // A static local, so the library is loaded once per process. If loading fails the handle is null
  // and the query goes on regardless.
  static void* const handle = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
  (void)handle;
}

class OdbcQuery {
 public:
  OdbcQuery(std::string_view connection) : connection_(connection) {}
  // Children go before parents: the statement, then the connection, then the environment. ODBC
  // refuses to free a connection handle that is still connected, so the disconnect comes first;
  // the null and flag tests cover a Connect that stopped halfway.
  ~OdbcQuery() {
    if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  QueryResult Run(std::string_view sql) {
    Connect();
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement_), SQL_HANDLE_DBC, dbc_);
    // ODBC wants mutable text with a terminating null, and a string_view promises neither.
    std::string text(sql);
    SQLRETURN rc = SQLExecDirect(statement_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    // An UPDATE or DELETE that touches no row may answer SQL_NO_DATA, which is not a failure.
    if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, statement_);
    QueryResult result;
    SQLSMALLINT column_count = 0;
    Check(SQLNumResultCols(statement_, &column_count), SQL_HANDLE_STMT, statement_);
    std::vector<SQLSMALLINT> types;
    for (SQLSMALLINT i = 1; i <= column_count; ++i) {
      SQLCHAR name[512] = {};
      SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      Check(SQLDescribeCol(statement_, static_cast<SQLUSMALLINT>(i), name, sizeof name, &name_length, &type, &size,
                           &digits, &nullable),
            SQL_HANDLE_STMT, statement_);
      result.columns.emplace_back(reinterpret_cast<const char*>(name));
      types.push_back(type);
    }
    // A statement without a result set, such as an INSERT, has no columns; fetching from it would
    // be an error, so the loop is skipped and the result stays empty.
    while (column_count > 0) {
      rc = SQLFetch(statement_);
      if (rc == SQL_NO_DATA) break;
      Check(rc, SQL_HANDLE_STMT, statement_);
      std::vector<Variant> row;
      row.reserve(types.size());
      // Columns are read from left to right, the order that many drivers require of SQLGetData.
      for (size_t i = 0; i < types.size(); ++i) row.push_back(Fetch(static_cast<SQLUSMALLINT>(i + 1), types[i]));
      result.rows.push_back(std::move(row));
    }
    return result;
  }

 private:
  void Connect() {
    KeepInstallerLibraryLoaded();
    // Without an environment there is no handle to ask for diagnostics, so a null one is passed
    // and Check uses its fixed text.
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // The version has to be set before a connection handle can be allocated.
    Check(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
          env_);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_);
    std::string text(connection_);
    SQLCHAR completed[1024];
    SQLSMALLINT completed_length = 0;
    // NOPROMPT makes an incomplete connection string fail instead of opening a dialog.
    Check(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, completed, sizeof completed,
                           &completed_length, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_);
    connected_ = true;
  }

  void Check(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle) const {
    if (SQL_SUCCEEDED(rc)) return;
    std::string text = handle ? Diagnostics(handle_type, handle) : "[ODBC] The driver manager could not start.";
    // Drivers may repeat parts of the connection string in their messages, so the text is masked
    // before it is raised.
    RaiseExcel(MaskPasswords(text, connection_));
  }

  // Groups the SQL types into Boolean, Double, Date and text. A database NULL becomes an Empty
  // Variant in each group, told by the indicator and not by the value.
  Variant Fetch(SQLUSMALLINT column, SQLSMALLINT type) {
    SQLLEN indicator = 0;
    switch (type) {
      case SQL_BIT: {
        SQLINTEGER value = 0;
        Check(SQLGetData(statement_, column, SQL_C_LONG, &value, 0, &indicator), SQL_HANDLE_STMT, statement_);
        return indicator == SQL_NULL_DATA ? Variant() : Variant(value != 0);
      }
      case SQL_TINYINT:
      case SQL_SMALLINT:
      case SQL_INTEGER:
      case SQL_BIGINT:
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_DECIMAL:
      case SQL_NUMERIC: {
        // A Double holds whole numbers exactly only up to 2^53, so larger BIGINT values and long
        // decimals can lose their last digits.
        SQLDOUBLE value = 0;
        Check(SQLGetData(statement_, column, SQL_C_DOUBLE, &value, 0, &indicator), SQL_HANDLE_STMT, statement_);
        return indicator == SQL_NULL_DATA ? Variant() : Variant(static_cast<double>(value));
      }
      case SQL_TYPE_DATE:
      case SQL_TYPE_TIME:
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATE:
      case SQL_TIME:
      case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT value{};
        Check(SQLGetData(statement_, column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value, &indicator), SQL_HANDLE_STMT,
              statement_);
        if (indicator == SQL_NULL_DATA) return Variant();
        // A time converted to a timestamp carries the current date. It is replaced by 1899-12-30,
        // day zero of Visual Basic dates, so 13:30 becomes 0.5625.
        if (type == SQL_TYPE_TIME || type == SQL_TIME) {
          return Variant::Date(automation::MakeDate(1899, 12, 30, value.hour, value.minute, value.second));
        }
        return Variant::Date(
            automation::MakeDate(value.year, value.month, value.day, value.hour, value.minute, value.second));
      }
      default:
        return FetchText(column);
    }
  }

  // Reads text of any length in pieces, since repeated SQLGetData calls on one column continue
  // where the last one stopped.
  Variant FetchText(SQLUSMALLINT column) {
    std::string text;
    char buffer[4096];
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(statement_, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      Check(rc, SQL_HANDLE_STMT, statement_);
      if (indicator == SQL_NULL_DATA) return Variant();
      // The indicator gives the bytes left before this call, and one byte of the buffer goes to
      // the terminating null. For 10000 bytes it reads 10000, 5905 and 1810, and the pieces
      // appended are 4095, 4095 and 1810.
      bool truncated = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer);
      text.append(buffer, truncated ? sizeof buffer - 1 : static_cast<size_t>(indicator));
      if (rc == SQL_SUCCESS) break;
    }
    return Variant(std::move(text));
  }

  std::string connection_;
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  bool connected_ = false;
};

}  // namespace

QueryResult RunOdbcQuery(std::string_view connection, std::string_view sql) {
  OdbcQuery query(connection);
  return query.Run(sql);
}

// Works in two passes: first the secrets recognizable in the text itself, then the connection's
// own secret values wherever the text repeats them without their keyword.
std::string MaskPasswords(std::string_view text, std::string_view connection) {
  std::string masked = automation::MaskConnectionSecrets(text);
  for (const automation::SecretSpan& span : automation::FindConnectionSecrets(connection)) {
    std::string_view secret = connection.substr(span.begin, span.end - span.begin);
    while (!secret.empty() && (secret.front() == ' ' || secret.front() == '\t')) secret.remove_prefix(1);
    // Braces only quote a value in a connection string; a message may repeat it without them, so
    // the bare value is searched for.
    if (!secret.empty() && secret.front() == '{') {
      secret.remove_prefix(1);
      if (!secret.empty() && secret.back() == '}') secret.remove_suffix(1);
    }
    // This also keeps out an empty value, which find would match at every position, so the loop
    // below would insert stars without end.
    if (secret.size() < 3) continue;
    // The search resumes after the three stars just written; otherwise a value made of stars would
    // be found again in its own replacement.
    for (size_t at = masked.find(secret); at != std::string::npos; at = masked.find(secret, at + 3)) {
      masked.replace(at, secret.size(), "***");
    }
  }
  return masked;
}

}  // namespace tw::platform::excel
