// The CSV reader of `tagwright import`: any bytes as a file of records, and
// every field checked as every column type. Allowed outcomes are records
// (lines from 1, rising) or std::runtime_error for a quote left open.
#include <cstdint>
#include <stdexcept>

#include "csv_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tw::app::ColumnType;
  std::vector<tw::app::CsvRecord> records;
  try {
    records = tw::app::ParseCsvRecords(tw::fuzz::AsText(data, size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  int previous_line = 0;
  for (const tw::app::CsvRecord& record : records) {
    if (record.line <= previous_line) tw::fuzz::PropertyBroken("record lines do not rise");
    previous_line = record.line;
    for (const std::string& field : record.fields) {
      for (const ColumnType type : {ColumnType::kText, ColumnType::kInteger, ColumnType::kDouble, ColumnType::kDate}) {
        (void)tw::app::ConvertField(field, type);
      }
    }
  }
  return 0;
}
