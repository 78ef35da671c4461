// What `tagwright call` prints for people after the call: the method's
// result, then the values of the by-reference arguments as the method left
// them (objects are left out; a connection string shows no password).
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace tw::app {

// "result: <json>" and, when `arguments` holds any, one line
// "arguments: NAME=<json> NAME=<json> ...", values as JSON so that an empty
// text ("") and an Empty value (null) can be told apart.
void PrintCallOutcome(std::ostream& out, const nlohmann::ordered_json& result,
                      const nlohmann::ordered_json& arguments);

}  // namespace tw::app
