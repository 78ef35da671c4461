/*
 * Builds the JSON error documents and prints the one document a run may have. PrintJsonDocument
 * raises a process-wide flag, and the error reporting asks JsonDocumentBegun before it adds a
 * document of its own. Error texts come in raw and are masked here once the object is built.
 */
#include "json_output.h"

#include <iostream>
#include <string_view>

#include "error_advice.h"
#include "transcript_output.h"

namespace tw::app {

namespace {
bool document_begun = false;  // one run, one standard output
}  // namespace

bool WantsJson(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return false;  // what follows is no option
    if (argument == "--json") return true;
  }
  return false;
}

void NoteJsonDocumentBegun() { document_begun = true; }

bool JsonDocumentBegun() { return document_begun; }

std::string ErrorMessage(const automation::AutomationError& error) {
  std::string message =
      error.description() + " (error " + std::to_string(error.number()) + " from " + error.source() + ")";
  // A description "No contact" with number 5 and source "X" gives "No contact (error 5 from X)";
  // without advice it ends there.
  if (const std::string advice = AdviceFor(error.number(), error.description()); !advice.empty()) {
    message += ". " + advice;
  }
  return message;
}

nlohmann::ordered_json ErrorDocument(const std::string& message, int exit_status) {
  nlohmann::ordered_json document = {{"error", {{"message", message}}}, {"exit_status", exit_status}};
  MaskConnectionSecretsIn(document);
  return document;
}

nlohmann::ordered_json ErrorMember(const automation::AutomationError& error) {
  nlohmann::ordered_json member = {{"message", ErrorMessage(error)},
                                   {"number", error.number()},
                                   {"source", error.source()},
                                   {"description", error.description()}};
  MaskConnectionSecretsIn(member);
  return member;
}

nlohmann::ordered_json ErrorDocument(const automation::AutomationError& error, int exit_status) {
  // ErrorMember has masked its texts already, and the exit status is a number, so nothing is left
  // to mask.
  return {{"error", ErrorMember(error)}, {"exit_status", exit_status}};
}

void PrintJsonDocument(const nlohmann::ordered_json& document) {
  // Raised before the first byte, so a failure halfway through the output cannot lead to a second
  // document.
  NoteJsonDocumentBegun();
  std::cout << DumpJson(document, 2) << "\n" << std::flush;
}

}  // namespace tw::app
