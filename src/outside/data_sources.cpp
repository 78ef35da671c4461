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
  if (!Call("ListDataSources", arguments).ToBoolean()) return std::nullopt;
  std::vector<std::string> result;
  if (!names.IsArray()) return result;
  for (const Variant& name : names.ArrayValue().elements()) result.push_back(name.ToString());
  return result;
}

}  // namespace tw::outside
