// The Excel stand-in: "Excel.Application" and Excel's application-global
// object "Excel.Global", answering the members the component calls the way
// Excel does where the component depends on it (see application.h,
// workbook.h, worksheet.h, range.h, pivot_cache.h, pivot_table.h).
//
// One Excel per thread: both ProgIDs give the thread's running application
// (made on first use), so a host that plays Excel and the component that
// reaches Excel through the global object work on the same workbooks.
// Hosts and tests may make further, independent applications with
// Application::Create.
//
// Transcript events (kind {fields}); "workbook" and "sheet" are names:
//   status_bar {text}              a StatusBar text, or False when reset
//   screen_updating {value}        ScreenUpdating set (Boolean)
//   visible {value}                Visible set (Boolean)
//   workbook_added {name}          Workbooks.Add
//   workbook_opened {name, path}   Workbooks.Open of a CSV file
//   workbook_closed {name}
//   workbook_saved {workbook, path, format}     format "xlsx" or "csv"
//   sheet_added {workbook, sheet, index}        Sheets.Add, index 1-based
//   sheet_renamed {workbook, old_name, new_name}
//   sheet_activated {workbook, sheet}
//   csv_loaded {workbook, sheet, rows, columns} a sheet filled from CSV
//   cells_written {workbook, sheet, address, rows, columns, values
//                  [, shown_rows, shown_columns]}
//       values: the value of a single cell, else a 2-D array (lower bounds
//       1) of the cells after the write; a block over 200 cells gives only
//       its first shown_rows x shown_columns cells
//   rows_inserted {workbook, sheet, address, count}     whole rows
//   columns_inserted {workbook, sheet, address, count}  whole columns
//   cells_inserted {workbook, sheet, address, shift}    shift "down"/"right"
//   rows_hidden {workbook, sheet, address, hidden}
//   columns_hidden {workbook, sheet, address, hidden}
//   selection {workbook, sheet, address}
//   autofit {workbook, sheet, address, target}          target "columns"/"rows"
//   pivot_table_created {workbook, sheet, name, destination, connection,
//                        sql, rows, fields}
//       connection and sql with every password masked; rows = records
//       the query returned, fields = its columns
//   pivot_field_changed {workbook, sheet, table, field, orientation, position}
//       position 0 when the field is hidden
//   pivot_data_field_added {workbook, sheet, table, field, caption, function}
//   pivot_table_updated {workbook, sheet, name, address, rows, columns,
//                        values [, shown_rows, shown_columns]}
//       the table's cells after it was laid out again, as cells_written
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/stand_in_settings.h"

namespace tw::platform::excel {

class Application;

inline constexpr const char* kApplicationProgId = "Excel.Application";
inline constexpr const char* kApplicationClassId = "{00024500-0000-0000-C000-000000000046}";
inline constexpr const char* kGlobalProgId = "Excel.Global";
inline constexpr const char* kGlobalClassId = "{00020812-0000-0000-C000-000000000046}";

// Registers both ProgIDs. Files saved under a relative name, and workbooks
// saved without a name, go to "Output" under settings.home (the current
// folder when home is empty).
void Register(const StandInSettings& settings);

// The calling thread's running Excel, made on first use with the
// registered settings.
std::shared_ptr<Application> RunningApplication();

// Forgets the thread's running Excel, so the next use makes a new one.
void ResetRunningApplication();

// Where a person sees the status bar of the running Excels made from now
// on: `display` gets each text put into it, and "" when Excel takes it back
// (StatusBar = False). Unset, the texts are only recorded in the transcript.
void SetStatusBarDisplay(std::function<void(const std::string&)> display);

}  // namespace tw::platform::excel
