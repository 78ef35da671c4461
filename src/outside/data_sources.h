// The data-source enumeration component the connection dialog asks for the
// names of the machine's ODBC data sources.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outside/outside_object.h"

namespace tw::outside {

inline constexpr const char* kDataSourceEnumeratorClassId = "{4A40A2A9-DD1C-11CE-B7A6-00AA006EC3D4}";

class DataSourceEnumerator : public OutsideObject {
 public:
  // Creates the component by its class identifier; raises 429 when absent.
  static DataSourceEnumerator Create();
  // The data source names, lowest index first, or nullopt when the
  // component's list operation reports failure.
  std::optional<std::vector<std::string>> ListDataSources() const;

 private:
  using OutsideObject::OutsideObject;
};

}  // namespace tw::outside
