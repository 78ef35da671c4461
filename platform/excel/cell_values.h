// What a cell holds and how Excel shows it. A cell holds Empty, a Boolean, a
// Double, a Date or a String; integers are kept as Double, as Excel keeps
// every number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace tw::platform::excel {

// The value a cell keeps when a client writes `written` to it: integers
// become Double, Null, Missing and "" clear the cell, text stays text (Excel
// would read number-like text as a number; nothing here depends on that, and
// keeping it lets the transcript show exactly what was written). Objects and
// arrays are the caller's matter.
automation::Variant StoredValue(const automation::Variant& written);
// Turns `value` into StoredValue(value) in place, without copying text.
void MakeStored(automation::Variant& value);

// The cell's text in the General format: numbers as Visual Basic prints them,
// dates in the short date form (with the time when there is one), TRUE/FALSE,
// text as it is, "" for an empty cell.
std::string DisplayText(const automation::Variant& value);

// A text as Excel reads it from a CSV file in locale 1033: "" -> Empty;
// TRUE/FALSE in any case -> Boolean; numbers ("1,234.5", "-3", "$5", "(7)",
// "12%", "1E3") -> Double; dates and times ("12/17/2026", "2026-12-17",
// "Dec 17, 2026", "3:04 PM") -> Date; anything else stays text.
automation::Variant TypedInputValue(std::string_view text);

// A row, column, count or offset argument as Excel reads it: rounded to a
// whole number the way Visual Basic rounds to a Long (error 6 past its range).
int64_t Whole(const automation::Variant& value);

}  // namespace tw::platform::excel
