/*
 * Asks the ODBC driver manager for its data source names and offers them as an automation object.
 * Register gives the class registry a factory, and Members describes the class by a table built
 * once on first use. The method in that table calls DataSourceNames and copies the result into an
 * array. A driver manager failure travels as nullopt and ends as False, not as a raised error.
 */
#include "platform/odbc/data_source_enumerator.h"

#include <sql.h>
#include <sqlext.h>

#include "automation/registry.h"

namespace tw::platform::odbc {

std::optional<std::vector<std::string>> DataSourceNames() {
  SQLHENV environment = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) return std::nullopt;
  // The driver manager wants the version set before other work on the environment; without it,
  // SQLDataSources reports a sequence error.
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  std::vector<std::string> names;
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
  SQLCHAR description[512];
  SQLSMALLINT name_length = 0;
  SQLSMALLINT description_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  SQLRETURN result;
  // A description cut to its buffer still counts as success, so a long one does not end the list.
  while (SQL_SUCCEEDED(result = SQLDataSources(environment, direction, name, sizeof name, &name_length, description,
                                               sizeof description, &description_length))) {
    names.emplace_back(reinterpret_cast<const char*>(name));
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  // SQL_NO_DATA is the normal end; after another code the names gathered so far are dropped, so no
  // partial list is returned.
  if (result != SQL_NO_DATA) return std::nullopt;
  return names;
}

const automation::MemberTable<DataSourceEnumerator>& DataSourceEnumerator::Members() {
  using automation::CallArgs;
  using automation::SafeArray;
  using automation::Variant;
  static const automation::MemberTable<DataSourceEnumerator> table = [] {
    automation::MemberTable<DataSourceEnumerator> t;
    t.Method("ListDataSources", {"Names"}, [](DataSourceEnumerator&, const CallArgs& a) {
      const auto names = DataSourceNames();
      if (!names) return Variant(false);
      SafeArray array = SafeArray::Vector(static_cast<int32_t>(names->size()));
      for (size_t i = 0; i < names->size(); ++i) array.at(static_cast<int32_t>(i)) = Variant((*names)[i]);
      a[0] = automation::MakeArray(std::move(array));
      return Variant(true);
    });
    return t;
  }();
  return table;
}

void Register(const StandInSettings&) {
  automation::ClassRegistry::Instance().Register({kDataSourceEnumeratorProgId, kDataSourceEnumeratorClassId, "",
                                                  [] { return std::make_shared<DataSourceEnumerator>(); }});
}

}  // namespace tw::platform::odbc
