#include "platform/excel/odbc_query.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cctype>

#include "automation/vb_dates.h"
#include "platform/excel/excel_error.h"

namespace tw::platform::excel {

using automation::Variant;

namespace {

struct Attribute {
  size_t key_begin, key_end, value_begin, value_end;
};

std::string Upper(std::string_view text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The key=value attributes of a connection string; braced values may hold ';'.
std::vector<Attribute> Attributes(std::string_view text) {
  std::vector<Attribute> found;
  size_t i = 0;
  while (i < text.size()) {
    size_t equals = text.find('=', i);
    size_t semicolon = text.find(';', i);
    if (equals == std::string_view::npos) break;
    if (semicolon != std::string_view::npos && semicolon < equals) {
      i = semicolon + 1;
      continue;
    }
    Attribute attribute{i, equals, equals + 1, 0};
    while (attribute.key_begin < equals && text[attribute.key_begin] == ' ') ++attribute.key_begin;
    while (attribute.key_end > attribute.key_begin && text[attribute.key_end - 1] == ' ') --attribute.key_end;
    size_t end = attribute.value_begin;
    while (end < text.size() && text[end] == ' ') ++end;
    attribute.value_begin = end;
    if (end < text.size() && text[end] == '{') {
      for (++end; end < text.size(); ++end) {
        if (text[end] != '}') continue;
        if (end + 1 < text.size() && text[end + 1] == '}') {
          ++end;
          continue;
        }
        ++end;
        break;
      }
    } else {
      end = std::min(text.find(';', end), text.size());
    }
    attribute.value_end = end;
    found.push_back(attribute);
    i = end;
  }
  return found;
}

bool IsPasswordKey(std::string_view key) {
  std::string upper = Upper(key);
  return upper == "PWD" || upper == "PASSWORD";
}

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
  static void* const handle = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
  (void)handle;
}

class OdbcQuery {
 public:
  OdbcQuery(std::string_view connection) : connection_(connection) {}
  ~OdbcQuery() {
    if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  QueryResult Run(std::string_view sql) {
    Connect();
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement_), SQL_HANDLE_DBC, dbc_);
    std::string text(sql);
    SQLRETURN rc = SQLExecDirect(statement_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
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
    while (column_count > 0) {
      rc = SQLFetch(statement_);
      if (rc == SQL_NO_DATA) break;
      Check(rc, SQL_HANDLE_STMT, statement_);
      std::vector<Variant> row;
      row.reserve(types.size());
      for (size_t i = 0; i < types.size(); ++i) row.push_back(Fetch(static_cast<SQLUSMALLINT>(i + 1), types[i]));
      result.rows.push_back(std::move(row));
    }
    return result;
  }

 private:
  void Connect() {
    KeepInstallerLibraryLoaded();
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    Check(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
          env_);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_);
    std::string text(connection_);
    SQLCHAR completed[1024];
    SQLSMALLINT completed_length = 0;
    Check(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, completed, sizeof completed,
                           &completed_length, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_);
    connected_ = true;
  }

  void Check(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle) const {
    if (SQL_SUCCEEDED(rc)) return;
    std::string text = handle ? Diagnostics(handle_type, handle) : "[ODBC] The driver manager could not start.";
    RaiseExcel(MaskPasswords(text, connection_));
  }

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

  Variant FetchText(SQLUSMALLINT column) {
    std::string text;
    char buffer[4096];
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(statement_, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      Check(rc, SQL_HANDLE_STMT, statement_);
      if (indicator == SQL_NULL_DATA) return Variant();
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

std::string MaskPasswords(std::string_view text) {
  std::string masked;
  size_t copied = 0;
  for (const Attribute& attribute : Attributes(text)) {
    if (!IsPasswordKey(text.substr(attribute.key_begin, attribute.key_end - attribute.key_begin))) continue;
    masked.append(text.substr(copied, attribute.value_begin - copied));
    masked += "***";
    copied = attribute.value_end;
  }
  masked.append(text.substr(copied));
  return masked;
}

std::string MaskPasswords(std::string_view text, std::string_view connection) {
  std::string masked = MaskPasswords(text);
  for (const Attribute& attribute : Attributes(connection)) {
    if (!IsPasswordKey(connection.substr(attribute.key_begin, attribute.key_end - attribute.key_begin))) continue;
    std::string secret(connection.substr(attribute.value_begin, attribute.value_end - attribute.value_begin));
    if (secret.size() >= 2 && secret.front() == '{' && secret.back() == '}')
      secret = secret.substr(1, secret.size() - 2);
    if (secret.size() < 3) continue;
    for (size_t at = masked.find(secret); at != std::string::npos; at = masked.find(secret, at + 3)) {
      masked.replace(at, secret.size(), "***");
    }
  }
  return masked;
}

}  // namespace tw::platform::excel
