/*
 * Appends events to the current thread's transcript and fills in their common fields.
 * RecordSheetEvent builds on RecordEvent and returns the same event, so a caller can add more
 * fields, for instance with AddBlockFields. Fields are kept in the order they are added.
 */
#include "platform/excel/excel_transcript.h"

#include <algorithm>

#include "automation/apartment.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::Variant;

automation::TranscriptEvent& RecordEvent(std::string kind) {
  return automation::Apartment::Current().transcript().Add(std::move(kind));
}

automation::TranscriptEvent& RecordSheetEvent(std::string kind, const Worksheet& sheet) {
  auto& event = RecordEvent(std::move(kind));
  event.fields.emplace_back("workbook", Variant(sheet.workbook_name()));
  event.fields.emplace_back("sheet", Variant(sheet.name()));
  return event;
}

void AddBlockFields(automation::TranscriptEvent& event, const CellStore& cells, const CellRect& rect) {
  event.fields.emplace_back("address", Variant(FormatAddress(rect)));
  event.fields.emplace_back("rows", Variant(rect.rows()));
  event.fields.emplace_back("columns", Variant(rect.columns()));
  if (rect.single_cell()) {
    event.fields.emplace_back("values", cells.Get(rect.top, rect.left));
    return;
  }
  // Columns are limited first, then rows share what is left: 10 columns by 50 rows show 10 by 20,
  // and 300 columns by 5 rows show 200 by 1.
  int32_t shown_columns = std::min(rect.columns(), kTranscriptCellLimit);
  int32_t shown_rows = std::min(rect.rows(), std::max(1, kTranscriptCellLimit / shown_columns));
  // Bottom and right are inclusive, hence the - 1.
  CellRect shown{rect.top, rect.left, rect.top + shown_rows - 1, rect.left + shown_columns - 1};
  event.fields.emplace_back("values", automation::MakeArray(cells.Read(shown)));
  if (shown != rect) {
    event.fields.emplace_back("shown_rows", Variant(shown_rows));
    event.fields.emplace_back("shown_columns", Variant(shown_columns));
  }
}

}  // namespace tw::platform::excel
