/*
 * Creates the enumeration component by class identifier and copies the names it reports into a
 * vector of strings.
 */
#include "outside/data_sources.h"

#include "automation/registry.h"

namespace tw::outside {

DataSourceEnumerator DataSourceEnumerator::Create() {
  return DataSourceEnumerator(automation::ClassRegistry::Instance().Create(kDataSourceEnumeratorClassId));
}

std::optional<std::vector<std::string>> DataSourceEnumerator::ListDataSources() const {
  Variant names;
  automation::Arguments arguments;
  arguments.Ref(names);
  // The component fills `names` through the reference. Failure gives nullopt, while success
  // without an array gives an empty list.
  if (!Call("ListDataSources", arguments).ToBoolean()) return std::nullopt;
  std::vector<std::string> result;
  if (!names.IsArray()) return result;
  const automation::SafeArray& array = names.ArrayValue();
  // Indexes start at the array's own lower bound: with lower bound 1 and 3 columns, elements 1, 2
  // and 3 are read.
  for (int32_t i = 0; i < array.columns(); ++i) result.push_back(array.at(array.lower_column() + i).ToString());
  return result;
}

}  // namespace tw::outside
