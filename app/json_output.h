// --json promises exactly one JSON document on standard output for every
// run, a failed one included, and nothing before it. Commands print their
// own document; when a run fails before its command printed one, the
// command's caller prints an error document instead:
//   {"error": {"message": TEXT [, "number": N, "source": S,
//              "description": D]}, "exit_status": 1 or 2}
// "message" is what standard error says; the other members come with an
// automation error. Every text has its passwords masked.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "automation/error.h"

namespace tw::app {

// What standard error says of an automation error: its description, then
// its number and source, then for a bare standard text what to do
// (AdviceFor).
std::string ErrorMessage(const automation::AutomationError& error);

// True when the command line asks for --json. Read from the raw arguments,
// so that a command line that does not parse gets its error as JSON too.
bool WantsJson(int argc, const char* const* argv);

// A command says so once it has begun its document (its first byte is on
// standard output); a later failure then adds no second document.
void NoteJsonDocumentBegun();
bool JsonDocumentBegun();

// The error document for `message` (which standard error shows).
nlohmann::ordered_json ErrorDocument(const std::string& message, int exit_status);
// The same for an automation error, with its number, source and description.
nlohmann::ordered_json ErrorDocument(const automation::AutomationError& error, int exit_status);
// The "error" member of a document: message, number, source, description.
nlohmann::ordered_json ErrorMember(const automation::AutomationError& error);

// Prints `document` on standard output, as the one document of the run.
void PrintJsonDocument(const nlohmann::ordered_json& document);

}  // namespace tw::app
