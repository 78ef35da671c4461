// A small, careful reader of stored mail messages (RFC 5322 with MIME): the
// header fields unfolded, the body as text and whether the message carries
// attachments. It only reads bytes it is given: nothing in a message is
// opened, fetched or run, and no file name in it is used.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform::ado {

// Bounds on what one message may cost; past them the reader stops quietly.
struct MailLimits {
  size_t max_header_bytes = 256 * 1024;  // per header section; the rest of a longer one is not read
  size_t max_header_fields = 1000;       // per header section; later fields are dropped
  int max_mime_depth = 8;                // nested multiparts deeper than this are not read
  size_t max_mime_parts = 500;           // per message
  size_t max_body_utf16 = 65535;         // the body text is cut there, never inside a character
};

struct HeaderField {
  std::string name;   // as written
  std::string value;  // unfolded, leading and trailing blanks removed, bytes as in the message
};

class MailHeaders {
 public:
  void Add(HeaderField field) { fields_.push_back(std::move(field)); }
  // The value of the first field of that name (ignoring case), or nullptr.
  const std::string* First(std::string_view name) const;
  const std::vector<HeaderField>& fields() const { return fields_; }

 private:
  std::vector<HeaderField> fields_;
};

struct HeaderSection {
  MailHeaders headers;
  size_t body_offset = 0;  // where the body starts; the size of the input when it has none
};

// The header section of a message or MIME part: fields up to the first empty
// line (CRLF or LF line ends). Continuation lines are joined to their field;
// lines that are no field (an mbox "From " line) are skipped.
HeaderSection ParseHeaderSection(std::string_view entity, const MailLimits& limits);

struct MailMessage {
  MailHeaders headers;
  // The first plain-text part that is no attachment, else the text of the
  // first HTML part; decoded from its transfer encoding and charset, UTF-8
  // with CRLF line ends, cut to max_body_utf16.
  std::string body_text;
  // A part marked "attachment", a part with a file name inside a multipart,
  // or any part that is neither text/plain, text/html nor multipart
  // (images, forwarded messages, documents).
  bool has_attachments = false;
};

MailMessage ParseMailMessage(std::string_view bytes, const MailLimits& limits = {});

}  // namespace tw::platform::ado
