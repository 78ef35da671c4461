/*
 * Converts values on their way into and out of a cell. A client's write passes through StoredValue
 * or MakeStored, which turn integers into Double and clear what counts as nothing; DisplayText
 * turns a value back into text. TypedInputValue finds a type for raw text by trying Boolean,
 * number and date in that order, and keeps the text when none fits. The functions share no state.
 */
#include "platform/excel/cell_values.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "automation/error.h"
#include "automation/vb_conversions.h"
#include "automation/vb_dates.h"

namespace tw::platform::excel {

using automation::Variant;
using automation::VarType;

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Visual Basic reads more forms than Excel does ("&H10", "1D3"); those stay
// text here.
std::optional<double> ExcelNumber(std::string_view text) {
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return std::nullopt;
  }
  // "&17" (octal in Visual Basic) and "17&" (a Long) hold no letter, so the loop above lets them
  // through and the ampersand has to be refused here.
  if (text.find('&') != std::string_view::npos) return std::nullopt;
  try {
    return automation::ParseVbNumber(text);
  } catch (const automation::AutomationError&) {
    return std::nullopt;  // beyond a double: Excel keeps such text as text
  }
}

bool MayBeDate(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return c == '/' || c == '-' || c == ':' || std::isalpha(static_cast<unsigned char>(c));
  });
}

}  // namespace

Variant StoredValue(const Variant& written) {
  switch (written.type()) {
    case VarType::kInteger:
    case VarType::kLong:
      return Variant(written.ToDouble());
    case VarType::kNull:
    case VarType::kMissing:
      return Variant();
    case VarType::kString:
      return written.StringRef().empty() ? Variant() : written;
    default:
      return written;
  }
}

// Has to agree with StoredValue case by case: a type converted there but not listed here would
// stay unconverted. Non-empty text is left untouched, which avoids the copy.
void MakeStored(Variant& value) {
  switch (value.type()) {
    case VarType::kInteger:
    case VarType::kLong:
    case VarType::kNull:
    case VarType::kMissing:
      value = StoredValue(value);
      break;
    case VarType::kString:
      if (value.StringRef().empty()) value = Variant();
      break;
    default:
      break;
  }
}

std::string DisplayText(const Variant& value) {
  switch (value.type()) {
    case VarType::kEmpty:
      return {};
    case VarType::kBoolean:
      return value.ToBoolean() ? "TRUE" : "FALSE";
    case VarType::kDate:
      return automation::FormatVbDate(value.ToDate());
    case VarType::kString:
      return value.StringRef();
    case VarType::kInteger:
    case VarType::kLong:
    case VarType::kDouble:
      return automation::FormatVbNumber(value.ToDouble());
    default:
      return {};
  }
}

Variant TypedInputValue(std::string_view text) {
  std::string_view trimmed = Trimmed(text);
  // Blanks alone are text: a single space is kept as it is, and only "" gives Empty.
  if (trimmed.empty()) return text.empty() ? Variant() : Variant(text);
  if (SameLetters(trimmed, "TRUE")) return Variant(true);
  if (SameLetters(trimmed, "FALSE")) return Variant(false);
  // "12%" gives 0.12. When the part before the sign is no number, as in "abc%", control goes on to
  // the date test and then to text.
  if (trimmed.back() == '%') {
    if (auto number = ExcelNumber(trimmed.substr(0, trimmed.size() - 1))) return Variant(*number / 100);
  } else if (auto number = ExcelNumber(trimmed)) {
    return Variant(*number);
  }
  // Numbers were tried first, so "-3" does not get here although its hyphen would pass for a
  // date's.
  if (MayBeDate(trimmed)) {
    if (auto date = automation::ParseVbDate(trimmed)) return Variant::Date(*date);
  }
  // The untrimmed text is kept, so blanks around a word survive.
  return Variant(text);
}

int64_t Whole(const Variant& value) { return automation::ToLong32(value.ToDouble()); }

}  // namespace tw::platform::excel
