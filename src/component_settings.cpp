/*
 * Reads the component's two settings from a "key = value" text file in the component folder and
 * falls back to built-in defaults. Each getter goes through Setting, which parses the whole file
 * again, so an edit takes effect at the next call. A malformed line raises an error whichever
 * setting was asked for, even if the line concerns the other one.
 */
#include "component_settings.h"

#include <map>
#include <string_view>

#include "automation/error.h"
#include "automation/regular_file.h"
#include "system/component_folder.h"

namespace tw {

namespace {

// Both keys are in lower case because ReadSettings compares them with a lower-cased key.
constexpr std::string_view kVendorWebAddressKey = "vendorwebaddress";
constexpr std::string_view kExchangeMailboxNameKey = "exchangemailboxname";

std::string_view Trim(std::string_view text) {
  // Lines are split at "\n" alone, so trimming "\r" is what makes CRLF files work.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters stay as
    // they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

[[noreturn]] void RaiseMalformed(const std::filesystem::path& path, const std::string& what) {
  automation::Raise(automation::vberr::kInvalidProcedureCall, "Tagwright",
                    "The settings file \"" + path.string() + "\" " + what +
                        ". Each line holds \"VendorWebAddress = ...\" or \"ExchangeMailboxName = ...\"; "
                        "lines starting with \";\" or \"#\" are comments, and so is \" ; ...\" after a value.");
}

// The value part of a line, after the "=": blanks around it and a "; comment"
// after it are dropped. A ";" belongs to the value when no blank comes
// before it ("a;b"); a value in double quotes keeps everything inside them,
// ";" included. Returns false for a quote that is never closed or text
// after the closing quote.
bool ParseValue(std::string_view text, std::string& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '"') {
    const auto closing = text.find('"', 1);
    if (closing == std::string_view::npos) return false;
    const std::string_view rest = Trim(text.substr(closing + 1));
    if (!rest.empty() && rest.front() != ';') return false;
    value = std::string(text.substr(1, closing - 1));
    return true;
  }
  // Looks for the first ";" that starts the text or follows a blank. In "a;b ; c" the one at 1
  // follows "a" and is passed over, the one at 4 cuts, and "a;b" remains.
  for (size_t at = text.find(';'); at != std::string_view::npos; at = text.find(';', at + 1)) {
    if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t') {
      text = Trim(text.substr(0, at));
      break;
    }
  }
  value = std::string(text);
  return true;
}

// The values the file gives, by lower-cased key; empty when there is no file.
std::map<std::string, std::string> ReadSettings() {
  const std::filesystem::path path = ComponentSettingsPath();
  std::map<std::string, std::string> values;
  std::string contents;
  if (const std::error_code error = automation::ReadRegularFile(path, contents)) {
    // Having no file is normal and means defaults; any other read failure is raised, so it cannot
    // pass for a missing file.
    if (error == std::errc::no_such_file_or_directory) return values;
    RaiseMalformed(path, "cannot be read: " + error.message());
  }
  std::string_view rest = contents;
  for (int number = 1; !rest.empty(); ++number) {
    const auto end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Trim does not remove the mark, which would otherwise become part of the first key and make
    // it unknown.
    if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    text = Trim(text);
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    // Section headers are skipped, so a key counts the same under any of them.
    if (text.front() == '[' && text.back() == ']') continue;
    // Only the first "=" splits the line, so a web address may contain more of them.
    const auto equals = text.find('=');
    const std::string where = "line " + std::to_string(number) + " (\"" + std::string(text) + "\")";
    if (equals == std::string_view::npos) RaiseMalformed(path, "is malformed at " + where + ": it is not \"key = value\"");
    const std::string key = AsciiLower(Trim(text.substr(0, equals)));
    if (key != kVendorWebAddressKey && key != kExchangeMailboxNameKey) {
      RaiseMalformed(path, "names an unknown setting at " + where);
    }
    std::string value;
    if (!ParseValue(text.substr(equals + 1), value)) {
      RaiseMalformed(path, "is malformed at " + where + ": a quoted value must end with its closing quote, "
                                                        "followed only by blanks or a \"; comment\"");
    }
    // A repeated key keeps its last value, even an empty one, which brings the default back.
    values[key] = std::move(value);
  }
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

}  // namespace tw
