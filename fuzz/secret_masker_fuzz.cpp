// What counts as a password in a connection string: on any bytes, the list
// file form keeps no password, and the shown form is stable (masking what
// is already masked changes nothing, so no value survives a second look).
#include <cstdint>
#include <string>

#include "automation/connection_secrets.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = tw::fuzz::AsText(data, size);
  if (tw::automation::HoldsConnectionSecret(tw::automation::RemoveConnectionSecrets(text))) {
    tw::fuzz::PropertyBroken("a password survives in the list file form");
  }
  const std::string masked = tw::automation::MaskConnectionSecrets(text);
  if (tw::automation::MaskConnectionSecrets(masked) != masked) {
    tw::fuzz::PropertyBroken("masking a masked text changes it again");
  }
  return 0;
}
