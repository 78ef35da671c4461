// What `tagwright call` hands a method: the values given by position (after
// the method's name) and by name (--arg NAME=VALUE), and the calls and
// listings of the members that are no part of the action class's default
// interface (the smart tag interfaces' identity members).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "commands.h"

namespace tw::app {

// The arguments given for a method with `parameters`, by parameter name as
// the method spells it: the values in order, then each --arg by name. A
// value that reads as a whole number is passed as a Long, any other as text.
// Throws std::runtime_error for more values than parameters, an --arg that
// is not NAME=VALUE or names no parameter, or a parameter given twice.
std::map<std::string, automation::Variant> GivenArguments(const CallOptions& options,
                                                          const std::vector<std::string>& parameters);

// True for an identity member of the action's smart tag interface (ProgId,
// Name, ... VerbNameFromID), names compared as COM compares them.
bool IsIdentityMember(std::string_view name);

// Calls an identity member of the action, or with --recognizer of the
// recognizer, through its smart tag interface, and prints the result as a
// call's result. Throws std::runtime_error for a member the interface does
// not have and for host options (--app ...) that serve no identity member.
int CallIdentityMember(HostSession& session, const CallOptions& options);

// Prints every public method of the action class with its parameters, from
// the object's own member table, then its smart tag interface's identity
// members; with `recognizer`, the recognizer's identity members.
int PrintMemberList(HostSession& session, bool recognizer);

}  // namespace tw::app
