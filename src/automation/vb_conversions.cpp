/*
 * Turns doubles into 16- and 32-bit integers, reads numbers and Booleans from text, and prints
 * values back as text. ParseVbNumber trims the text, strips parentheses, dollar and sign, and
 * hands the rest to a radix or a decimal reader. Printing runs the other way, from a digit string
 * and a decimal exponent to fixed or scientific notation. Malformed text comes back as nullopt,
 * while a value out of range raises kOverflow, so callers have two failure paths to handle. No
 * state is kept between calls.
 */
#include "automation/vb_conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "automation/error.h"

namespace tw::automation {
namespace {

// Half to even on the exact binary value; x - floor(x) is exact for doubles.
double RoundHalfEven(double value) {
  // floor goes toward minus infinity, so the same three cases serve both signs: -2.5 has floor -3
  // and fraction 0.5, and as -3 is odd the result is -2.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// Rounds before it checks the range, so the limits apply to the rounded value: 32767.5 becomes
// 32768 and overflows as int16_t, while -32768.5 rounds to -32768 and passes. Integer has to be
// narrow enough for its limits to be exact doubles; int64_t's maximum is not, and would let 2^63
// through to an undefined cast.
template <typename Integer>
Integer ToIntegerRounded(double value) {
  const double rounded = RoundHalfEven(value);
  // NaN fails both comparisons and so overflows as well.
  if (!(rounded >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Integer>::max()))) {
    Raise(vberr::kOverflow, std::string(kRuntimeErrorSource));
  }
  return static_cast<Integer>(rounded);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// 99 is above both radixes in use, so the caller's single digit >= radix test rejects letters past
// f as well as an 8 in octal text.
int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char lower = ToLowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return 99;
}

// "&H..." or "&O...": a 32-bit two's complement value.
std::optional<double> ParseRadixNumber(std::string_view text) {
  if (text.size() < 3 || text[0] != '&') return std::nullopt;
  const char kind = ToLowerAscii(text[1]);
  const int radix = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
  if (radix == 0) return std::nullopt;
  uint64_t value = 0;
  for (char c : text.substr(2)) {
    const int digit = DigitValue(c);
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication and
    // the uint64_t cannot wrap, however long the text.
    if (value > 0xFFFFFFFFULL) Raise(vberr::kOverflow, std::string(kRuntimeErrorSource));
  }
  // Going through uint32_t and int32_t makes the upper half of the range negative: 80000000 in hex
  // gives -2147483648.
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// Reads [whole digits with commas][.fraction][exponent] filling the whole of
// text; returns its value with the given sign.
std::optional<double> ParseDecimal(std::string_view text, bool negative) {
  std::string digits;  // for from_chars: whole digits, ".", fraction digits
  size_t i = 0;
  bool any_digit = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits.push_back(text[i]);
      any_digit = true;
    } else if (text[i] == ',' && any_digit) {
      continue;
    } else {
      break;
    }
  }
  // Index in digits where the whole part ends; the point, if there is one, sits here. The range
  // check below needs it to place the first nonzero digit.
  const size_t whole_digit_count = digits.size();
  if (i < text.size() && text[i] == '.') {
    digits.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      digits.push_back(text[i]);
      any_digit = true;
    }
  }
  if (!any_digit) return std::nullopt;
  long exponent = 0;
  if (i < text.size()) {
    const char marker = ToLowerAscii(text[i]);
    if (marker != 'e' && marker != 'd') return std::nullopt;
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return std::nullopt;
      // Stops growing at seven digits, which keeps long from overflowing on a very long exponent;
      // the remaining characters are still checked.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  // npos when the digits are all zero. from_chars then yields 0 without a range error, so the
  // branch using this index is not entered.
  const size_t first_significant = digits.find_first_of("123456789");
  digits += 'e';
  digits += std::to_string(exponent);

  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Overflow or underflow: tell them apart by the place of the first
    // significant digit.
    long magnitude = 0;
    // Reads the number as 0.d... times 10^magnitude, leaving the exponent aside: 123 has magnitude
    // 3, .001 has -2. With the exponent added, a positive sum means too large, so 1e400 (1 + 400)
    // overflows and 1e-400 (1 - 400) reads as 0.
    if (first_significant < whole_digit_count) {
      magnitude = static_cast<long>(whole_digit_count - first_significant);
    } else {
      magnitude = -static_cast<long>(first_significant - whole_digit_count - 1);
    }
    if (magnitude + exponent > 0) Raise(vberr::kOverflow, std::string(kRuntimeErrorSource));
    value = 0;
  } else if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// Places the point in a digit string whose first digit has weight 10^exponent: 3 with exponent -1
// gives 0.3, 15 with exponent 3 is padded to 1500, and 125 with exponent 1 splits into 12.5. The
// caller has already cut trailing zeros from digits.
std::string FormatFixed(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const size_t whole_count = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole_count) {
    out += digits;
    out.append(whole_count - digits.size(), '0');
  } else {
    out.append(digits, 0, whole_count);
    out += '.';
    out.append(digits, whole_count);
  }
  return out;
}

std::string FormatScientific(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += exponent < 0 ? "E-" : "E+";
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

int16_t ToInteger16(double value) { return ToIntegerRounded<int16_t>(value); }

int32_t ToLong32(double value) { return ToIntegerRounded<int32_t>(value); }

double VbRound(double value, int digits) {
  if (digits < 0) Raise(vberr::kInvalidProcedureCall, std::string(kRuntimeErrorSource));
  if (!std::isfinite(value)) return value;
  // A large digits can make scale or the product infinite, or NaN for 0 times infinity; the
  // isfinite test below then returns value unrounded.
  const double scale = std::pow(10.0, digits);
  const double scaled = value * scale;
  // Beyond 2^52 a double has no fraction left to round.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
  return RoundHalfEven(scaled) / scale;
}

std::optional<double> ParseVbNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '&') return ParseRadixNumber(text);

  bool negative = false;
  bool parenthesized = false;
  if (text.front() == '(') {
    // Parentheses rule out a sign inside, so ($5) is -5 but (-5) is nullopt. This test also
    // rejects a lone opening parenthesis, which keeps size() - 2 from wrapping.
    if (text.back() != ')') return std::nullopt;
    text = TrimBlanks(text.substr(1, text.size() - 2));
    negative = parenthesized = true;
  }
  bool dollar = false;
  if (!text.empty() && text.front() == '$') {
    dollar = true;
    text.remove_prefix(1);
  }
  if (!parenthesized && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!dollar && !text.empty() && text.front() == '$') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  return ParseDecimal(text, negative);
}

// The two words are tried first. Other text is read as a number, so 0.5 is true, and a number too
// large raises instead of giving nullopt.
std::optional<bool> ParseVbBoolean(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  std::string lower;
  for (char c : trimmed) lower += ToLowerAscii(c);
  if (lower == "true") return true;
  if (lower == "false") return false;
  const std::optional<double> number = ParseVbNumber(trimmed);
  if (!number) return std::nullopt;
  return *number != 0;
}

std::string FormatVbNumber(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-1.#IND" : "1.#QNAN";
  if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
  // Catches -0 as well, and leaves a nonzero digit for the trimming of zeros below to stop at.
  if (value == 0) return "0";

  // 15 significant digits: d.dddddddddddddde±x. When the shortest form that
  // reads back as the same double has at most 15 digits, it is that rounding
  // already (a normal double is nearer to it than half a unit of the 15th
  // digit), and it is much quicker to find than a fixed precision.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  std::string_view printed(buffer, static_cast<size_t>(result.ptr - buffer));
  const auto digit_count = std::count_if(printed.begin(), printed.begin() + static_cast<ptrdiff_t>(printed.find('e')),
                                         [](char c) { return IsDigit(c); });
  // 0.1 + 0.2 is 0.30000000000000004 in its shortest form, 17 digits, so it is printed again as
  // 3.00000000000000e-01 and ends as 0.3. Subnormals come here whatever their digit count, since
  // the argument above holds for normal doubles.
  if (digit_count > 15 || std::fabs(value) < std::numeric_limits<double>::min()) {
    result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    printed = std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
  }
  const bool negative = printed.front() == '-';
  const size_t e = printed.find('e');
  std::string digits;
  for (char c : printed.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  int exponent = 0;
  // from_chars takes a minus but no plus, so a plus is skipped and a minus left in place.
  std::from_chars(printed.data() + e + (printed[e + 1] == '+' ? 2 : 1),
                  printed.data() + printed.size(), exponent);
  digits.erase(digits.find_last_not_of('0') + 1);

  // This is the exponent after rounding: 999999999999999.9 became 1.00000000000000e+15 and so
  // prints as 1E+15.
  if (exponent < -4 || exponent >= 15) return FormatScientific(negative, digits, exponent);
  return FormatFixed(negative, digits, exponent);
}

std::string FormatVbInteger(int64_t value) { return std::to_string(value); }

std::string FormatVbBoolean(bool value) { return value ? "True" : "False"; }

}  // namespace tw::automation
