/*
 * Pairs the values of the command line with a method's parameters, and calls or lists members held
 * in the smart tag interfaces' member tables. GivenArguments does the pairing, for identity
 * members here and for the action class's methods in RunCall. CallIdentityMember picks the table
 * and the object, and CallThrough checks the name, pairs the arguments, asks the object for the
 * interface and invokes the member. PrintMemberList collects rows first and then prints them
 * either as JSON or as text under headings.
 */
#include "call_arguments.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "automation/error.h"
#include "automation/smart_tags.h"
#include "call_output.h"
#include "host_session.h"
#include "identity_members.h"
#include "report_options.h"
#include "transcript_output.h"

namespace tw::app {

namespace {

using automation::Variant;

// The size limit leaves at most nine digits, which an int32_t always holds; "1234567890" has ten
// characters and is passed as text. Leading zeros go with the conversion, so "007" arrives as 7.
// An empty value stays an empty text.
Variant ArgumentValue(const std::string& value) {
  if (!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos && value.size() < 10) {
    try {
      return Variant(static_cast<int32_t>(std::stol(value)));
    } catch (const std::logic_error&) {
      // "-" or "1-2": text, as given
    }
  }
  return Variant(value);
}

// An empty list gives an empty text, which prints as "()" in the member list.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// One row of the member list. Rows of one interface must stand together, since the text output
// starts a heading whenever the interface name changes.
struct MemberLine {
  std::string interface_name;
  std::string name;
  std::vector<std::string> parameters;
};

template <class Interface>
void AddTable(std::vector<MemberLine>& lines, std::string_view interface_name,
              const automation::MemberTable<Interface>& table) {
  for (const std::string& name : table.Names()) {
    // ParametersOf can be dereferenced unchecked, as the name comes from the same table.
    lines.push_back({std::string(interface_name), name, *table.ParametersOf(name)});
  }
}

// How the members under a heading are called.
std::string ListHeading(std::string_view interface_name) {
  if (interface_name == "ISmartTagRecognizer") return ", as Office calls it (tagwright call --recognizer MEMBER ...):";
  if (interface_name == "ISmartTagAction") return ", as Office calls it (tagwright call MEMBER ...):";
  return ", the action class's methods (tagwright call METHOD ...):";
}

template <class Interface>
Variant CallThrough(const automation::MemberTable<Interface>& table, std::string_view interface_name,
                    const automation::ObjectRef& object, const CallOptions& options) {
  // A null pointer here means the table has no such member. This and the arguments are checked
  // before the interface is asked for, so a mistyped call invokes nothing.
  const std::vector<std::string>* parameters = table.ParametersOf(options.method);
  if (!parameters) {
    throw std::runtime_error(std::string(interface_name) + " has no member \"" + options.method +
                             "\"; tagwright call " + (interface_name == "ISmartTagRecognizer" ? "--recognizer " : "") +
                             "--list lists the members and their parameters");
  }
  const auto given = GivenArguments(options, *parameters);
  automation::Arguments arguments;
  // The map runs in the order of its keys, not of the parameters, so the values have to go by
  // name.
  for (const auto& [name, value] : given) arguments.Named(name, value);
  auto typed = automation::QueryInterface<Interface>(object, interface_name);
  return table.Invoke(*typed, interface_name, options.method, automation::CallKind::kCall, arguments);
}

}  // namespace

// Fills the positions first, then the named arguments. With the parameters text and VerbID, the
// value Acme and --arg verbid=2 give text "Acme" and VerbID 2. Parameters nobody gave are absent
// from the map; the caller decides what becomes of them.
std::map<std::string, Variant> GivenArguments(const CallOptions& options, const std::vector<std::string>& parameters) {
  if (options.values.size() > parameters.size()) {
    throw std::runtime_error(options.method + " takes " + std::to_string(parameters.size()) + " parameter" +
                             (parameters.size() == 1 ? "" : "s") +
                             (parameters.empty() ? "" : " (" + JoinNames(parameters) + ")") + ", not " +
                             std::to_string(options.values.size()));
  }
  std::map<std::string, Variant> given;
  // The check above keeps i within the parameters.
  for (size_t i = 0; i < options.values.size(); ++i) given[parameters[i]] = ArgumentValue(options.values[i]);
  for (const std::string& argument : options.arguments) {
    // Splits at the first "=", so "XML=a=b" gives XML the value "a=b" and "XML=" an empty text. A
    // leading "=" leaves no name and is refused.
    const auto equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw std::runtime_error("--arg takes NAME=VALUE, not \"" + argument + "\"");
    }
    const std::string name = argument.substr(0, equals);
    // The name is matched by SameName but stored in the method's own spelling. RunCall looks
    // values up by that exact spelling, and the check for a parameter given twice relies on it
    // too.
    const auto known = std::find_if(parameters.begin(), parameters.end(), [&](const std::string& parameter) {
      return automation::SameName(parameter, name);
    });
    if (known == parameters.end()) {
      throw std::runtime_error(options.method + " has no parameter \"" + name + "\"" +
                               (parameters.empty() ? "" : "; its parameters are " + JoinNames(parameters)));
    }
    // Catches a repeated --arg as well as one that names a parameter already filled by position.
    if (given.count(*known)) throw std::runtime_error(*known + " of " + options.method + " is given twice");
    given[*known] = ArgumentValue(argument.substr(equals + 1));
  }
  return given;
}

bool IsIdentityMember(std::string_view name) { return ActionIdentityMembers().Has(name); }

// Refuses options that would have no effect before it asks the session for an object. The two
// tables have different interface types, so each branch calls its own CallThrough, and only the
// chosen object is requested.
int CallIdentityMember(HostSession& session, const CallOptions& options) {
  if (options.app || options.workbook || options.csv || options.force) {
    throw std::runtime_error("--app, --workbook, --csv and --force are for the action class's methods, not " +
                             options.method);
  }
  WithReportDefaults(options);  // refuses the report options for a member that is no report
  const Variant result =
      options.recognizer
          ? CallThrough(RecognizerIdentityMembers(), "ISmartTagRecognizer", session.Recognizer(), options)
          : CallThrough(ActionIdentityMembers(), "ISmartTagAction", session.Action(), options);
  session.PrintTranscript({{"result", ToJson(result)}});
  // In JSON mode the result goes out through PrintTranscript alone, so it is not printed a second
  // time.
  if (!session.global().json) PrintCallOutcome(std::cout, ToJson(result), nlohmann::ordered_json::object());
  return 0;
}

int PrintMemberList(HostSession& session, bool recognizer) {
  std::vector<MemberLine> lines;
  if (recognizer) {
    AddTable(lines, "ISmartTagRecognizer", RecognizerIdentityMembers());
  } else {
    const automation::ObjectRef action = session.Action();
    const std::string class_name(action->TypeName());
    for (const std::string& name : action->MemberNames()) {
      // A name for which the object reports no parameter list is shown with empty brackets.
      lines.push_back({class_name, name, action->ParameterNames(name).value_or(std::vector<std::string>{})});
    }
    AddTable(lines, "ISmartTagAction", ActionIdentityMembers());
  }
  if (session.global().json) {
    nlohmann::ordered_json members = nlohmann::ordered_json::array();
    for (const MemberLine& line : lines) {
      members.push_back({{"interface", line.interface_name}, {"name", line.name}, {"parameters", line.parameters}});
    }
    std::cout << DumpJson({{"members", members}}, 2) << "\n";
    return 0;
  }
  // Starts empty, so the first row prints its heading.
  std::string interface_name;
  for (const MemberLine& line : lines) {
    if (line.interface_name != interface_name) {
      interface_name = line.interface_name;
      std::cout << interface_name << ListHeading(interface_name) << "\n";
    }
    std::cout << "  " << line.name << "(" << JoinNames(line.parameters) << ")\n";
  }
  return 0;
}

}  // namespace tw::app
