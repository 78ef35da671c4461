// The common parameter list of the action procedures: seven arguments, all
// by reference, so a procedure that assigns `dbName` changes the caller's
// value and one that replaces `oex` hands the caller the new object.
#pragma once

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace tw::actions {

struct ProcedureArguments {
  automation::Variant& VerbID;
  automation::Variant& ApplicationName;
  automation::Variant& oex;
  automation::Variant& Properties;
  automation::Variant& text;
  automation::Variant& XML;
  automation::Variant& dbName;

  // The first seven parameters of a late-bound call.
  static ProcedureArguments From(const automation::CallArgs& a) { return {a[0], a[1], a[2], a[3], a[4], a[5], a[6]}; }
};

// A procedure of the action class that takes the common parameter list.
using Procedure = std::string (*)(ProcedureArguments& arguments);

}  // namespace tw::actions
