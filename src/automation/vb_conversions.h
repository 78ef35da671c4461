// Visual Basic's conversions between numbers and text, in locale 1033
// (US English). The Variant layer and the component convert only through
// these, so every procedure rounds, overflows and prints alike. All
// functions are pure and may be called from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::automation {

// Source of the run-time errors raised here. Visual Basic names the project
// whose code raised a run-time error; the component's project is the name
// before the dot of its ProgIDs.
inline constexpr std::string_view kRuntimeErrorSource = "Orvello";

// CInt: rounds half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), then raises
// error 6 (Overflow) outside -32768..32767, for NaN and for infinities.
int16_t ToInteger16(double value);

// CLng: the same rule for -2147483648..2147483647.
int32_t ToLong32(double value);

// Round(value, digits): the double product value * 10^digits rounded half
// to even, divided back. So Round(2.5) = 2 and Round(0.125, 2) = 0.12;
// Round(0.285, 2) = 0.28 since 0.285 is stored a little below and so is the
// product, while 2.675 * 100 comes out as exactly 267.5 and gives 2.68.
// Negative digits raise error 5. NaN and infinities come back unchanged.
double VbRound(double value, int digits = 0);

// Text as CDbl/CLng/CInt read it in locale 1033. Accepted, in this order:
//   blanks (space, tab, CR, LF)
//   either "(" ... ")" around the rest, which negates it, or a sign "+"/"-"
//   "$" (before or after the sign)
//   a decimal number: digits, where "," may follow any digit of the whole
//     part (Visual Basic does not check group sizes: "1,2,3" is 123); "."
//     and more digits; at least one digit in all; then optionally an
//     exponent "E", "e", "D" or "d", a sign and at least one digit;
//   or "&H" with 1..8 hex digits or "&O" with 1..11 octal digits, read as a
//     32-bit two's complement value ("&HFFFF" = 65535, "&HFFFFFFFF" = -1);
//     no sign or "$" with these;
//   blanks.
// Anything else, and empty or blank text, gives nullopt (the caller raises
// 13, Type mismatch). A number beyond the range of a double raises 6
// (Overflow) as Visual Basic does; one too small for it reads as 0.
std::optional<double> ParseVbNumber(std::string_view text);

// CBool of text: "True"/"False" in any letter case, or a number as
// ParseVbNumber reads it (non-zero is true); otherwise nullopt.
std::optional<bool> ParseVbBoolean(std::string_view text);

// CStr / Str$ of a Double without Str's leading blank: at most 15
// significant digits, no trailing zeros or trailing ".". Fixed notation for
// decimal exponents -4..14 of the rounded value (0.0001, 999999999999999);
// scientific outside it, mantissa trimmed the same way and the exponent
// signed with at least two digits ("1E-05", "1.5E-07", "1E+15",
// "1.23456789012346E+17"). -0 prints "0". Infinities and NaN print as the
// Windows runtime does ("1.#INF", "-1.#INF", "-1.#IND", "1.#QNAN").
std::string FormatVbNumber(double value);

// CStr of an integer: decimal digits, "-" when negative.
std::string FormatVbInteger(int64_t value);

// CStr of a Boolean: "True" or "False".
std::string FormatVbBoolean(bool value);

}  // namespace tw::automation
