/*
 * Raises automation errors in the form ADO and its JET provider give them. RaiseAdo looks up a
 * standard text when the caller has none, while RaiseJet fixes the number and source and leaves
 * the wording to the caller.
 */
#include "platform/ado/ado_errors.h"

#include "automation/error.h"

namespace tw::platform::ado {

namespace {

// Numbers without a text here, such as kNoSuchTable, give an empty string, so whoever raises one
// must pass a description.
std::string AdoText(int32_t number) {
  switch (number) {
    case aderr::kInvalidArgument:
      return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.";
    case aderr::kNoCurrentRecord:
      return "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
             "current record.";
    case aderr::kItemNotFound:
      return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
    case aderr::kObjectClosed: return "Operation is not allowed when the object is closed.";
    case aderr::kObjectOpen: return "Operation is not allowed when the object is open.";
    case aderr::kProviderNotFound: return "Provider cannot be found. It may not be properly installed.";
    case aderr::kInvalidConnection:
      return "The connection cannot be used to perform this operation. It is either closed or invalid in this "
             "context.";
    default: return {};
  }
}

}  // namespace

void RaiseAdo(int32_t number, const char* source, std::string description) {
  // A given description replaces the standard text and is not added to it. With none, 3704 reads
  // "Operation is not allowed when the object is closed."
  automation::Raise(number, source, description.empty() ? AdoText(number) : std::move(description));
}

void RaiseJet(std::string description) {
  automation::Raise(aderr::kProviderFailure, kJetSource, std::move(description));
}

}  // namespace tw::platform::ado
