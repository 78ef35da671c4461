#include "transcript_output.h"

#include "automation/dispatch.h"
#include "automation/vb_dates.h"

namespace tw::app {

using automation::Variant;
using automation::VarType;
using nlohmann::ordered_json;

ordered_json ToJson(const Variant& value) {
  switch (value.type()) {
    case VarType::kEmpty:
    case VarType::kNull:
    case VarType::kMissing: return nullptr;
    case VarType::kBoolean: return value.ToBoolean();
    case VarType::kInteger:
    case VarType::kLong: return value.ToLong();
    case VarType::kDouble: return value.ToDouble();
    case VarType::kDate:
    case VarType::kString: return value.ToString();
    case VarType::kObject: return value.IsNothing() ? ordered_json(nullptr) : ordered_json(value.ObjectValue()->TypeName());
    case VarType::kArray: {
      const automation::SafeArray& array = value.ArrayValue();
      ordered_json rows = ordered_json::array();
      if (array.dimensions() == 1) {
        for (const Variant& element : array.elements()) rows.push_back(ToJson(element));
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

void PrintTranscript(const automation::Transcript& transcript, std::ostream& out) {
  for (const automation::TranscriptEvent& event : transcript.events()) {
    out << event.kind << ":";
    for (const auto& [name, value] : event.fields) {
      const ordered_json json = ToJson(value);
      out << ' ' << name << '=' << (json.is_string() ? json.get<std::string>() : json.dump());
    }
    out << '\n';
  }
}

}  // namespace tw::app
