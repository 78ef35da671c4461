// Writes a workbook as an Office Open XML (.xlsx) file with libxlsxwriter.
#pragma once

#include <filesystem>

namespace tw::platform::excel {

class Workbook;

// Every sheet in tab order: numbers as numbers, dates as dates (m/d/yyyy,
// with h:mm:ss when there is a time of day; dates before 1900 as text, which
// Excel cannot hold as dates), Booleans, text (cut to Excel's 32,767
// characters); hidden rows and columns stay hidden, AutoFit widths are kept;
// the active sheet and each sheet's selection are kept. The file is replaced
// atomically: a failed save leaves the previous file whole. Raises 1004 when
// the workbook cannot be written, 75 when the file cannot.
void WriteXlsx(const Workbook& workbook, const std::filesystem::path& file);

}  // namespace tw::platform::excel
