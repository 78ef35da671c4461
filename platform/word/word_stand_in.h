// The Word stand-in: "Word.Application" is an in-memory Word whose
// documents hold paragraphs and tables and are saved as HTML or text.
//
// Transcript events (kind {fields}):
//   word_visible {visible}: the component set Word's Visible.
//   word_table_added {document, table, rows, columns}: Tables.Add made a
//     table; `table` is its 1-based position among the document's tables.
//   word_document_saved {document, path, format}: SaveAs wrote the file at
//     `path`; `document` is its name after saving; format "html" or "text".
//   word_table {document, table, rows, columns, cells[, shown_rows]}:
//     written only by Application::RecordTables() when the host records
//     what Word holds; `cells` is an array of the cell texts, all columns
//     and, for a table of more than 200 cells, only its first `shown_rows`
//     rows.
// Writing a cell is not recorded by itself (see RecordTables).
#pragma once

#include "platform/stand_in_settings.h"
#include "platform/word/word_application.h"

namespace tw::platform::word {

inline constexpr const char* kProgId = "Word.Application";

// Registers "Word.Application": each creation starts a new Word with no
// document. Word keeps no files of its own, so `settings` is not used.
void Register(const StandInSettings& settings);

}  // namespace tw::platform::word
