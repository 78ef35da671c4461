// Helpers that record the stand-in's visible effects in the thread's
// transcript. The kinds and fields are listed in excel_stand_in.h.
#pragma once

#include <string>
#include <string_view>

#include "automation/transcript.h"
#include "platform/excel/address.h"
#include "platform/excel/cell_store.h"

namespace tw::platform::excel {

class Worksheet;

// Blocks larger than this are recorded by their first rows only.
inline constexpr int32_t kTranscriptCellLimit = 200;

// Appends an event of `kind` to the thread's transcript. The reference is
// valid until the next event is added.
automation::TranscriptEvent& RecordEvent(std::string kind);

// Appends an event with the fields "workbook" and "sheet" of `sheet`.
automation::TranscriptEvent& RecordSheetEvent(std::string kind, const Worksheet& sheet);

// Adds "address", "rows", "columns" and "values" for the cells of `rect`:
// the value of a single cell, or a two-dimensional array; a block of more
// than kTranscriptCellLimit cells gives only its first rows and columns,
// with "shown_rows" and "shown_columns" saying how many.
void AddBlockFields(automation::TranscriptEvent& event, const CellStore& cells, const CellRect& rect);

}  // namespace tw::platform::excel
