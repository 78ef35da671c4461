/*
 * Reads two text settings from an optional key = value file in the component's folder, with
 * built-in defaults behind them. Nothing is cached: each getter parses the whole file again, so an
 * edit counts from the next call, and a malformed line raises an error whichever setting was asked
 * for.
 */
#include "act/component_settings.h"

#include <fstream>
#include <map>
#include <string_view>

#include "automation/error.h"
#include "system/component_folder.h"

namespace tw::act {

namespace {

constexpr std::string_view kVendorWebAddressKey = "vendorwebaddress";
constexpr std::string_view kExchangeMailboxNameKey = "exchangemailboxname";

// Strips "\r" too, because the file is read in binary mode and CRLF line ends leave one on each
// line.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

[[noreturn]] void RaiseMalformed(const std::filesystem::path& path, const std::string& what) {
  automation::Raise(automation::vberr::kInvalidProcedureCall, "Tagwright",
                    "The settings file \"" + path.string() + "\" " + what +
                        ". Each line holds \"VendorWebAddress = ...\" or \"ExchangeMailboxName = ...\"; "
                        "lines starting with \";\" or \"#\" are comments.");
}

// The values the file gives, by lower-cased key; empty when there is no file.
std::map<std::string, std::string> ReadSettings() {
  const std::filesystem::path path = ComponentSettingsPath();
  std::map<std::string, std::string> values;
  std::error_code ignored;
  // With the error_code overload a failed check does not throw; it counts as no file, so the
  // defaults apply.
  if (!std::filesystem::exists(path, ignored)) return values;
  std::ifstream stream(path, std::ios::binary);
  if (!stream || std::filesystem::is_directory(path, ignored)) RaiseMalformed(path, "cannot be read");
  std::string line;
  for (int number = 1; std::getline(stream, line); ++number) {
    std::string_view text = line;
    // Must come before Trim and the key comparison, or the mark would stick to the first key and
    // make it unknown.
    if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    text = Trim(text);
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    if (text.front() == '[' && text.back() == ']') continue;
    // Only the first "=" splits, so "VendorWebAddress = a?b=c" gives the value "a?b=c".
    const auto equals = text.find('=');
    const std::string where = "line " + std::to_string(number) + " (\"" + std::string(text) + "\")";
    if (equals == std::string_view::npos) RaiseMalformed(path, "is malformed at " + where + ": it is not \"key = value\"");
    const std::string key = AsciiLower(Trim(text.substr(0, equals)));
    if (key != kVendorWebAddressKey && key != kExchangeMailboxNameKey) {
      RaiseMalformed(path, "names an unknown setting at " + where);
    }
    std::string_view value = Trim(text.substr(equals + 1));
    // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes
    // survive, as trimming is already done.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // A repeated key overwrites the earlier value, even with an empty one.
    values[key] = std::string(value);
  }
  // getline also stops on a read error; bad() tells that from the normal end.
  if (stream.bad()) RaiseMalformed(path, "cannot be read");
  return values;
}

std::string Setting(std::string_view key, const char* fallback) {
  const auto values = ReadSettings();
  const auto found = values.find(std::string(key));
  return found == values.end() || found->second.empty() ? std::string(fallback) : found->second;
}

}  // namespace

std::filesystem::path ComponentSettingsPath() { return system::ComponentFolder() / kSettingsFileName; }

std::string VendorWebAddress() { return Setting(kVendorWebAddressKey, kDefaultVendorWebAddress); }

std::string ExchangeMailboxName() { return Setting(kExchangeMailboxNameKey, kDefaultExchangeMailboxName); }

}  // namespace tw::act
