// The data-source enumeration component: lists the machine's ODBC data
// sources through the ODBC driver manager (unixODBC), user and system ones.
//
// Members: ListDataSources(names by reference) -> Boolean. On success
// `names` receives a one-dimensional array (lower bound 0) of the names in
// the driver manager's order and the result is True; when the driver
// manager cannot be reached the result is False and `names` is unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/stand_in_settings.h"

namespace tw::platform::odbc {

inline constexpr const char* kDataSourceEnumeratorProgId = "Tagwright.DataSourceEnumerator";
inline constexpr const char* kDataSourceEnumeratorClassId = "{4A40A2A9-DD1C-11CE-B7A6-00AA006EC3D4}";

// The names of the ODBC data sources, or nullopt when the driver manager
// fails.
std::optional<std::vector<std::string>> DataSourceNames();

class DataSourceEnumerator : public automation::Automatable<DataSourceEnumerator> {
 public:
  static const automation::MemberTable<DataSourceEnumerator>& Members();
  std::string_view TypeName() const override { return "DataSourceEnumerator"; }
};

void Register(const StandInSettings& settings);

}  // namespace tw::platform::odbc
