// Printing the transcript of a run: for people, one line per event; with
// --json, {"events": [{"kind": ..., field: value, ...}, ...]}. Values are
// JSON numbers, booleans, strings (dates in Visual Basic's text form), null
// for Empty and Null, and arrays of rows for blocks of cells. Every string
// shows a connection string's password as "***" (MaskConnectionSecrets).
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "automation/transcript.h"

namespace tw::app {

nlohmann::ordered_json ToJson(const automation::Variant& value);
nlohmann::ordered_json TranscriptToJson(const automation::Transcript& transcript);
// One line per event: "kind: name=value ...". Control characters in values
// are escaped ("\n", "\r", "\t", "\u001B"), so no value can start a line
// of its own.
void PrintTranscript(const automation::Transcript& transcript, std::ostream& out);

// `text` with its control characters (C0, DEL and C1) escaped as above.
std::string WithoutControlCharacters(std::string_view text);

// Every string in `json`, at any depth, with its passwords masked.
void MaskConnectionSecretsIn(nlohmann::ordered_json& json);

// `json` as text, `indent` as nlohmann's dump takes it; bytes that are not
// UTF-8 are replaced by U+FFFD instead of failing.
std::string DumpJson(const nlohmann::ordered_json& json, int indent = -1);

}  // namespace tw::app
