// The mail reader: any bytes as a stored message, with small bounds so deep
// and long inputs are reached quickly. The body must come out as UTF-8 cut
// within its bound.
#include <cstdint>

#include "automation/unicode.h"
#include "fuzz_support.h"
#include "platform/ado/mail_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tw::platform::ado::MailLimits limits;
  limits.max_header_bytes = 2048;
  limits.max_header_fields = 32;
  limits.max_mime_depth = 4;
  limits.max_mime_parts = 16;
  limits.max_body_utf16 = 512;
  const tw::platform::ado::MailMessage message = tw::platform::ado::ParseMailMessage(tw::fuzz::AsText(data, size), limits);
  if (tw::automation::Utf16Length(message.body_text) > limits.max_body_utf16) {
    tw::fuzz::PropertyBroken("the body is longer than its bound");
  }
  return 0;
}
