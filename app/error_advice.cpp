/*
 * Turns an automation error number into a sentence that tells the person at the command line what
 * to check. AdviceFor is the way in: it compares the description with the standard text of its
 * number and consults the AdviceText table only when the description begins with that text. An
 * empty string means there is nothing to add, whichever of the two steps decided it.
 */
#include "error_advice.h"

#include "automation/error.h"

namespace tw::app {

namespace {

namespace vberr = automation::vberr;

// The views returned point at string literals, so they stay valid after the call.
std::string_view AdviceText(int32_t number) {
  switch (number) {
    case vberr::kInvalidProcedureCall:
      return "A value handed to the component or an application is outside what it accepts: check the --arg values "
             "and the cells the verb reads.";
    case vberr::kSubscriptOutOfRange:
      return "A sheet, workbook or list entry that was named does not exist: check the names given and the workbook "
             "the verb works on.";
    case vberr::kTypeMismatch:
      return "A value is of the wrong kind (text where a number or an application belongs): check the --arg values, "
             "--app, and the cells the verb reads.";
    case vberr::kObjectNotSet:
      return "The method needed an object it was not given: pass the application it works with as oex, with --app "
             "excel, word or outlook.";
    case vberr::kCannotCreateObject:
      return "The application asked for is not installed on this machine under that name; check the name, or run "
             "the verb in the host that provides it.";
    case vberr::kMemberNotSupported:
      return "The object handed over is not the kind the method expects: give --app the application the method "
             "works with (excel for the worksheet methods, word for GetSalesdataWord, outlook for AddOutLookdata).";
    case vberr::kArgumentNotOptional:
      return "Give the parameter with --arg NAME=VALUE.";
    case vberr::kNamedArgumentNotFound:
    // Shares the sentence above: a parameter name that is not known and a wrong number of
    // arguments are both put right from the method's parameter list.
    case vberr::kWrongArgumentCount:
      return "Check the method's parameters and give each one once, with --arg NAME=VALUE.";
    case vberr::kApplicationDefined:
      return "Excel refused the step: check that the workbook has an active sheet and that the range, data source "
             "or SQL named exists.";
    case vberr::kNoCurrentRecord:
      return "ACT! had no current record where one was needed: check that the database named in the home's list "
             "holds the records the verb works on.";
    // Numbers without a case give an empty view, which AdviceFor passes on as "".
    default:
      return {};
  }
}

}  // namespace

std::string AdviceFor(int32_t number, std::string_view description) {
  // Only the beginning is compared, so a description that adds something like "(error 91 ...)"
  // after the standard text still gets advice.
  const std::string_view standard = automation::StandardErrorText(number);
  // A description of its own already tells the person more than a number.
  if (!description.starts_with(standard)) return {};
  return std::string(AdviceText(number));
}

}  // namespace tw::app
