// Excel's CSV reading and writing: any bytes read as records, put into
// cells as text and written out; reading that text back and writing it
// again must give the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/excel/csv.h"

namespace {

std::string WrittenAgain(const std::vector<std::vector<std::string>>& records) {
  tw::platform::excel::CellStore cells;
  for (size_t row = 0; row < records.size(); ++row) {
    for (size_t column = 0; column < records[row].size(); ++column) {
      if (records[row][column].empty()) continue;
      cells.Set(static_cast<int32_t>(row + 1), static_cast<int32_t>(column + 1),
                tw::automation::Variant(records[row][column]));
    }
  }
  return tw::platform::excel::FormatCsv(cells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Written text is as wide as the widest row for every row, so the cost
  // grows with rows times columns: small inputs find the same faults faster.
  if (size > 1024) return 0;
  const auto records = tw::platform::excel::ParseCsv(tw::fuzz::AsText(data, size));
  const std::string written = WrittenAgain(records);
  if (WrittenAgain(tw::platform::excel::ParseCsv(written)) != written) {
    tw::fuzz::PropertyBroken("CSV written, read back and written again differs");
  }
  return 0;
}
