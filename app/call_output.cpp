/*
 * Prints the outcome of a call as one line for the result and, unless there are no arguments, one
 * line of NAME=value pairs.
 */
#include "call_output.h"

#include "transcript_output.h"

namespace tw::app {

void PrintCallOutcome(std::ostream& out, const nlohmann::ordered_json& result,
                      const nlohmann::ordered_json& arguments) {
  out << "result: " << DumpJson(result) << "\n";
  if (arguments.empty()) return;
  out << "arguments:";
  for (const auto& [name, value] : arguments.items()) out << ' ' << name << '=' << DumpJson(value);
  out << "\n";
}

}  // namespace tw::app
