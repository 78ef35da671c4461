#include "platform/act/act_errors.h"

#include <array>
#include <cctype>

#include "automation/error.h"

namespace tw::platform::act {

namespace {

// True when `text` holds `key` (lower-case ASCII) at `at`, ignoring case.
bool KeyAt(std::string_view text, size_t at, std::string_view key) {
  if (text.size() - at < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != key[i]) return false;
  }
  return true;
}

}  // namespace

void RaiseDatabaseError(std::string description) {
  automation::Raise(automation::vberr::kAutomationError, kErrorSource, std::move(description));
}

void RaiseInvalidCall(std::string description) {
  automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource, std::move(description));
}

std::string MaskPasswords(std::string_view text) {
  static constexpr std::array<std::string_view, 2> kPasswordKeys = {"pwd=", "password="};
  std::string masked;
  size_t copied = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    // A key starts the text or follows the ";" (and blanks) that ends the previous pair.
    size_t before = at;
    while (before > 0 && text[before - 1] == ' ') --before;
    if (before > 0 && text[before - 1] != ';') continue;
    for (std::string_view key : kPasswordKeys) {
      if (!KeyAt(text, at, key)) continue;
      const size_t value_start = at + key.size();
      const size_t value_end = std::min(text.find(';', value_start), text.size());
      masked.append(text.substr(copied, value_start - copied));
      masked += "***";
      copied = value_end;
      at = value_end;
      break;
    }
  }
  masked.append(text.substr(std::min(copied, text.size())));
  return masked;
}

}  // namespace tw::platform::act
