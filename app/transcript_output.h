// Printing the transcript of a run: for people, one line per event; with
// --json, {"events": [{"kind": ..., field: value, ...}, ...]}. Values are
// JSON numbers, booleans, strings (dates in Visual Basic's text form), null
// for Empty and Null, and arrays of rows for blocks of cells.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "automation/transcript.h"

namespace tw::app {

nlohmann::ordered_json ToJson(const automation::Variant& value);
nlohmann::ordered_json TranscriptToJson(const automation::Transcript& transcript);
void PrintTranscript(const automation::Transcript& transcript, std::ostream& out);

}  // namespace tw::app
