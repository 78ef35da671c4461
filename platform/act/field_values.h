// Field values between SQLite and late-bound callers: what `Data` hands out
// for a stored value, and what a value given to `Data` becomes when stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/variant.h"
#include "platform/act/record_kinds.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

// The value of a column of the statement's current row: NULL gives Empty;
// text in a date field gives a Date when it reads as one (ISO 8601 first,
// then the short date form), otherwise the text; other values keep their
// SQLite storage class (integers as Long, or Double beyond Long's range).
automation::Variant ReadColumn(const Statement& statement, int column, FieldType type);

// A value given to `Data` made into what the field keeps: Empty and Null
// clear the field; text fields take CStr of anything; integer fields CLng;
// number fields CDbl; date fields CDate (text in the short date form or
// ISO 8601). Returns the reason when the value does not fit.
std::optional<std::string> ConvertForField(const automation::Variant& value, FieldType type,
                                           automation::Variant& converted);

// Binds a value made by ConvertForField (dates as ISO 8601 text).
void BindField(Statement& statement, int index, const automation::Variant& value);

// The record ID a caller gave (a number, or text holding one, as `Update`
// returns it), or nullopt when it names no record.
std::optional<int64_t> RecordIdFrom(const automation::Variant& value);

// An integer as a field hands it out: Long, or Double beyond Long's range.
automation::Variant IntegerValue(int64_t value);

// A caller's value in messages: its text, or its type name when it has none.
std::string DescribeValue(const automation::Variant& value);

// "2026-03-14" at midnight, "2026-03-14 09:30:00" otherwise.
std::string IsoDate(double serial);
// "YYYY-MM-DD" with an optional " HH:MM" or " HH:MM:SS" (or "T" between).
std::optional<double> ParseIsoDate(std::string_view text);

}  // namespace tw::platform::act
