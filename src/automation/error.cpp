/*
 * Builds and throws the errors that cross late-bound calls. Raise wraps number, source and
 * description in an AutomationError, which fills an empty description from StandardErrorText, so
 * whoever catches it finds a text either way.
 */
#include "automation/error.h"

#include <utility>

namespace tw::automation {

// The views point at string literals and stay valid for good. kApplicationDefined and
// kRowsetFormat have no case of their own and take the default text.
std::string_view StandardErrorText(int32_t number) {
  switch (number) {
    case vberr::kInvalidProcedureCall: return "Invalid procedure call or argument";
    case vberr::kOverflow: return "Overflow";
    case vberr::kSubscriptOutOfRange: return "Subscript out of range";
    case vberr::kDivisionByZero: return "Division by zero";
    case vberr::kTypeMismatch: return "Type mismatch";
    case vberr::kFileNotFound: return "File not found";
    case vberr::kPathFileAccess: return "Path/File access error";
    case vberr::kObjectNotSet: return "Object variable or With block variable not set";
    case vberr::kInvalidUseOfNull: return "Invalid use of Null";
    case vberr::kCannotCreateObject: return "ActiveX component can't create object";
    case vberr::kAutomationError: return "Automation error";
    case vberr::kMemberNotSupported: return "Object doesn't support this property or method";
    case vberr::kArgumentNotOptional: return "Argument not optional";
    case vberr::kNamedArgumentNotFound: return "Named argument not found";
    case vberr::kWrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    case vberr::kNoCurrentRecord:
      return "Either BOF or EOF is True, or the current record has been deleted";
    default: return "Application-defined or object-defined error";
  }
}

// The base class is initialised first, so it must copy the description; only the last member may
// move it. Number 13 with no description gives "Type mismatch" from both what() and description().
AutomationError::AutomationError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description.empty() ? std::string(StandardErrorText(number)) : description),
      number_(number),
      source_(std::move(source)),
      description_(description.empty() ? std::string(StandardErrorText(number)) : std::move(description)) {}

// Being [[noreturn]], it may end a function that returns a value, as in Form::control.
void Raise(int32_t number, std::string source, std::string description) {
  throw AutomationError(number, std::move(source), std::move(description));
}

}  // namespace tw::automation
