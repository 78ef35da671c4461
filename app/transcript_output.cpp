/*
 * Turns a run's transcript into JSON or into text with one line per event. Both forms go through
 * ToJson, which masks connection secrets in string values; the text form then escapes control
 * characters, which the JSON form leaves to the dump. WithoutControlCharacters,
 * MaskConnectionSecretsIn and DumpJson share no state and can be called on their own.
 */
#include "transcript_output.h"

#include <cstdio>

#include "automation/connection_secrets.h"
#include "automation/dispatch.h"
#include "automation/vb_dates.h"

namespace tw::app {

using automation::Variant;
using automation::VarType;
using nlohmann::ordered_json;

// Calls itself for array elements, so strings inside a block of cells are masked as well. A
// one-dimensional array becomes a flat list and a two-dimensional one a list of rows; the lower
// bounds are added to the index because an array need not start at 0.
ordered_json ToJson(const Variant& value) {
  switch (value.type()) {
    case VarType::kEmpty:
    case VarType::kNull:
    case VarType::kMissing: return nullptr;
    case VarType::kBoolean: return value.ToBoolean();
    case VarType::kInteger:
    case VarType::kLong: return value.ToLong();
    case VarType::kDouble: return value.ToDouble();
    case VarType::kDate: return value.ToString();
    case VarType::kString: return automation::MaskConnectionSecrets(value.StringRef());
    case VarType::kObject: return value.IsNothing() ? ordered_json(nullptr) : ordered_json(value.ObjectValue()->TypeName());
    case VarType::kArray: {
      const automation::SafeArray& array = value.ArrayValue();
      ordered_json rows = ordered_json::array();
      if (array.dimensions() == 1) {
        for (int32_t i = 0; i < array.columns(); ++i) rows.push_back(ToJson(array.at(array.lower_column() + i)));
        return rows;
      }
      for (int32_t r = 0; r < array.rows(); ++r) {
        ordered_json row = ordered_json::array();
        for (int32_t c = 0; c < array.columns(); ++c) {
          row.push_back(ToJson(array.at(array.lower_row() + r, array.lower_column() + c)));
        }
        rows.push_back(std::move(row));
      }
      return rows;
    }
  }
  return nullptr;
}

ordered_json TranscriptToJson(const automation::Transcript& transcript) {
  ordered_json events = ordered_json::array();
  for (const automation::TranscriptEvent& event : transcript.events()) {
    ordered_json item;
    item["kind"] = event.kind;
    for (const auto& [name, value] : event.fields) item[name] = ToJson(value);
    events.push_back(std::move(item));
  }
  return ordered_json{{"events", std::move(events)}};
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    // U+0085 is the bytes C2 85 in UTF-8, so the pair has to be looked at together; C2 A9, a
    // printable character, fails the range test and is copied byte by byte.
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F (NEL among them) are control characters too.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (byte >= 0x20 && byte != 0x7F && !c1) {
      shown += text[at];
      continue;
    }
    switch (byte) {
      case '\n': shown += "\\n"; continue;
      case '\r': shown += "\\r"; continue;
      case '\t': shown += "\\t"; continue;
      default: break;
    }
    const unsigned code = c1 ? static_cast<unsigned char>(text[++at]) : byte;
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
    shown += escaped;
  }
  return shown;
}

void MaskConnectionSecretsIn(ordered_json& json) {
  if (json.is_string()) {
    json = automation::MaskConnectionSecrets(json.get_ref<const std::string&>());
    return;
  }
  // A number or Boolean iterates as itself: only containers are walked.
  if (!json.is_structured()) return;
  // The reference matters: with a copy of each member the masked text would be lost.
  for (ordered_json& member : json) MaskConnectionSecretsIn(member);
}

std::string DumpJson(const ordered_json& json, int indent) {
  // Text that is not UTF-8 (a cell read from a Latin-1 file) must not end
  // the run: it is shown with U+FFFD in its place.
  return json.dump(indent, ' ', false, ordered_json::error_handler_t::replace);
}

void PrintTranscript(const automation::Transcript& transcript, std::ostream& out) {
  for (const automation::TranscriptEvent& event : transcript.events()) {
    out << event.kind << ":";
    for (const auto& [name, value] : event.fields) {
      const ordered_json json = ToJson(value);
      // A string goes out bare, without JSON quotes; other values are printed as JSON text.
      out << ' ' << name << '=' << WithoutControlCharacters(json.is_string() ? json.get<std::string>() : DumpJson(json));
    }
    out << '\n';
  }
}

}  // namespace tw::app
