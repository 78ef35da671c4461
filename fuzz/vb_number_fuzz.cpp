// Visual Basic's number text: any bytes read as CDbl reads them, and printed
// values read back. A printed double reads back as a double that prints the
// same (15 significant digits survive the trip), and a read value printed
// and read again does not move.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "automation/error.h"
#include "automation/vb_conversions.h"
#include "fuzz_support.h"

namespace {

using tw::automation::FormatVbNumber;
using tw::automation::ParseVbNumber;

// The printed form of a finite value must read back to a value printed alike.
void CheckPrintedReadsBack(double value) {
  if (!std::isfinite(value)) return;
  const std::string printed = FormatVbNumber(value);
  std::optional<double> read;
  try {
    read = ParseVbNumber(printed);
  } catch (const tw::automation::AutomationError&) {
    // 1.79769313486232E+308 rounds up past the largest double: Overflow, as in Visual Basic.
    if (std::fabs(value) > 1.79769313486231e308) return;
    tw::fuzz::PropertyBroken("a printed number overflows when read back");
  }
  if (!read) tw::fuzz::PropertyBroken("a printed number does not read back");
  if (FormatVbNumber(*read) != printed) tw::fuzz::PropertyBroken("a printed number reads back as another");
}

void CheckConversions(double value) {
  for (const auto convert : {+[](double v) { (void)tw::automation::ToInteger16(v); },
                             +[](double v) { (void)tw::automation::ToLong32(v); },
                             +[](double v) { (void)tw::automation::VbRound(v, 2); }}) {
    try {
      convert(value);
    } catch (const tw::automation::AutomationError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = tw::fuzz::AsText(data, size);
  try {
    if (const std::optional<double> read = ParseVbNumber(text)) {
      CheckPrintedReadsBack(*read);
      CheckConversions(*read);
    }
    (void)tw::automation::ParseVbBoolean(text);
  } catch (const tw::automation::AutomationError& error) {
    if (error.number() != tw::automation::vberr::kOverflow) tw::fuzz::PropertyBroken("text raised other than 6");
  }
  // The same bytes as the bits of a double reach values text seldom gives.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckPrintedReadsBack(value);
    CheckConversions(value);
    (void)FormatVbNumber(value);
  }
  return 0;
}
