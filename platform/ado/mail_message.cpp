/*
 * Reads one stored message into headers, body text and an attachment flag. ParseMailMessage splits
 * off the top header section and gives the rest to a BodyWalk, which descends through nested
 * multiparts, parsing each part's own header section on the way. The walk keeps the first plain
 * and the first HTML text it meets and notes attachments without decoding them. Parts are views
 * into the input bytes, so those must stay alive during the walk. Line ends and length are settled
 * last, on the one text that was chosen.
 */
#include "platform/ado/mail_message.h"

#include <optional>

#include "automation/unicode.h"
#include "platform/ado/ascii_text.h"
#include "platform/ado/html_text.h"
#include "platform/ado/mail_encodings.h"
#include "platform/ado/mime_fields.h"

namespace tw::platform::ado {

namespace {

// Folds ASCII letters only, independent of the locale; other bytes must be equal.
bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// A field name: printable ASCII without blanks or the colon.
bool IsFieldName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Bytes above 127 fail whether char is signed (they are negative, so below the blank) or
    // unsigned (above "~").
    if (c <= ' ' || c > '~' || c == ':') return false;
  }
  return true;
}

// One line of `text` from `start`: its content and where the next begins.
struct Line {
  std::string_view content;
  size_t next;
};

// For "ab\r\ncd" from 0 the content is "ab" and next is 4. A last line without a newline has next
// at text.size(), which ends the callers' loops; next is past start whenever start is inside the
// text.
Line LineAt(std::string_view text, size_t start) {
  const size_t newline = text.find('\n', start);
  if (newline == std::string_view::npos) return {text.substr(start), text.size()};
  size_t end = newline;
  if (end > start && text[end - 1] == '\r') --end;
  return {text.substr(start, end - start), newline + 1};
}

// The parts of a multipart body between its "--boundary" lines.
std::vector<std::string_view> MultipartParts(std::string_view body, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  std::vector<std::string_view> parts;
  // Empty until the first delimiter line, so text in front of it belongs to no part.
  std::optional<size_t> part_start;
  for (size_t position = 0; position < body.size();) {
    const Line line = LineAt(body, position);
    if (line.content.substr(0, delimiter.size()) == delimiter) {
      const std::string_view after = line.content.substr(delimiter.size());
      const bool closing = after.substr(0, 2) == "--";
      // Only blanks may follow the delimiter. With boundary "ab" the line "--abc" is therefore
      // ordinary content, as it can be when an inner multipart's boundary begins like the outer
      // one.
      if (Trimmed(closing ? after.substr(2) : after).empty()) {
        if (part_start) {
          // The line break before the delimiter belongs to the delimiter.
          size_t end = position;
          // The comparison with part_start keeps `end` from moving in front of it when two
          // delimiter lines touch and the part is empty.
          if (end > *part_start && body[end - 1] == '\n') --end;
          if (end > *part_start && body[end - 1] == '\r') --end;
          parts.push_back(body.substr(*part_start, end - *part_start));
        }
        if (closing) return parts;
        part_start = line.next;
      }
    }
    position = line.next;
  }
  // A body without a closing delimiter, such as a message cut short, still yields its last part.
  if (part_start && *part_start < body.size()) parts.push_back(body.substr(*part_start));
  return parts;
}

// ParseMimeValue lowercases the name and drops comments, so "BASE64" matches too. A null
// `encoding` or another name leaves the bytes as they are.
std::string DecodedTransfer(std::string_view body, const std::string* encoding) {
  const std::string name = encoding ? ParseMimeValue(*encoding).value : std::string();
  if (name == "base64") return DecodeBase64(body);
  if (name == "quoted-printable") return DecodeQuotedPrintable(body);
  return std::string(body);
}

std::string WithCrlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      // Skips the LF of a CRLF pair, which would otherwise become a second line end: "a\rb\r\nc"
      // gives two line ends, not three.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Holds the state of one message across the recursion, so each message needs a new object. The
// limits are kept by reference and must outlive it; Text() has a result only after Entity has run.
class BodyWalk {
 public:
  explicit BodyWalk(const MailLimits& limits) : limits_(limits) {}

  void Entity(const MailHeaders& headers, std::string_view body, int depth) {
    const std::string* content_type = headers.First("Content-Type");
    MimeValue type = ParseMimeValue(content_type ? *content_type : "text/plain");
    if (type.value.find('/') == std::string::npos) type = ParseMimeValue("text/plain; charset=us-ascii");
    if (type.value.rfind("multipart/", 0) == 0) {
      const std::string boundary = type.Parameter("boundary");
      // The message itself is depth 0, so a max_mime_depth of 8 opens multiparts at depths 0 to 7.
      // One that is skipped here does not count as an attachment.
      if (boundary.empty() || depth >= limits_.max_mime_depth) return;
      for (std::string_view part : MultipartParts(body, boundary)) {
        // parts_ is never reset, so once the limit is passed in an inner multipart the outer loops
        // stop at their next part too.
        if (++parts_ > limits_.max_mime_parts) return;
        const HeaderSection section = ParseHeaderSection(part, limits_);
        Entity(section.headers, part.substr(section.body_offset), depth + 1);
      }
      return;
    }
    const std::string* disposition_field = headers.First("Content-Disposition");
    const MimeValue disposition = ParseMimeValue(disposition_field ? *disposition_field : "");
    const bool is_text = type.value == "text/plain" || type.value == "text/html";
    const bool named = disposition.HasParameter("filename") || type.HasParameter("name");
    // A name at depth 0 does not make an attachment: there the text is the message's own body.
    if (disposition.value == "attachment" || !is_text || (named && depth > 0)) {
      has_attachments_ = true;
      return;
    }
    std::optional<std::string>& slot = type.value == "text/plain" ? plain_ : html_;
    // Tested before decoding, so later texts of the same type cost no conversion. An empty first
    // plain part also fills its slot and then wins over HTML in Text().
    if (slot) return;
    const std::string decoded = DecodedTransfer(body, headers.First("Content-Transfer-Encoding"));
    const std::string charset = type.HasParameter("charset") ? type.Parameter("charset") : "us-ascii";
    std::optional<std::string> text = CharsetToUtf8(decoded, charset);
    slot = text ? std::move(*text) : SanitizeUtf8(decoded);
  }

  bool has_attachments() const { return has_attachments_; }
  std::string Text() const {
    if (plain_) return *plain_;
    if (html_) return HtmlToText(*html_);
    return {};
  }

 private:
  const MailLimits& limits_;
  size_t parts_ = 0;
  bool has_attachments_ = false;
  std::optional<std::string> plain_;
  std::optional<std::string> html_;
};

}  // namespace

// The pointer leads into fields_ and may dangle after the next Add.
const std::string* MailHeaders::First(std::string_view name) const {
  for (const HeaderField& field : fields_) {
    if (SameAsciiName(field.name, name)) return &field.value;
  }
  return nullptr;
}

HeaderSection ParseHeaderSection(std::string_view entity, const MailLimits& limits) {
  HeaderSection section;
  std::vector<HeaderField> fields;
  bool last_was_field = false;
  size_t position = 0;
  while (position < entity.size()) {
    if (position > limits.max_header_bytes) {
      position = entity.size();  // an endless header section: no body is read
      break;
    }
    const Line line = LineAt(entity, position);
    position = line.next;
    if (line.content.empty()) break;
    if (IsSpaceOrTab(line.content.front())) {
      // The continuation keeps its leading blank, which separates the joined words: "Subject: a"
      // and " b" become "a b" after trimming. If the line before was no field or was dropped, its
      // continuation goes too.
      if (last_was_field) fields.back().value.append(line.content);
      continue;
    }
    last_was_field = false;
    const size_t colon = line.content.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.content.substr(0, colon);
    while (!name.empty() && IsSpaceOrTab(name.back())) name.remove_suffix(1);
    // Refuses an mbox line like "From a@b Mon 10:00", whose text before the colon holds blanks.
    // Past the field limit lines are still read, because the start of the body has yet to be
    // found.
    if (!IsFieldName(name) || fields.size() >= limits.max_header_fields) continue;
    fields.push_back({std::string(name), std::string(line.content.substr(colon + 1))});
    last_was_field = true;
  }
  for (HeaderField& field : fields) {
    field.value = std::string(Trimmed(field.value));
    section.headers.Add(std::move(field));
  }
  section.body_offset = position;
  return section;
}

MailMessage ParseMailMessage(std::string_view bytes, const MailLimits& limits) {
  MailMessage message;
  HeaderSection section = ParseHeaderSection(bytes, limits);
  BodyWalk walk(limits);
  // The walk reads section.headers, so it has to run before they are moved into the message.
  walk.Entity(section.headers, bytes.substr(section.body_offset), 0);
  message.headers = std::move(section.headers);
  message.has_attachments = walk.has_attachments();
  // CRLF conversion comes before the cut, so the CRs it adds count toward max_body_utf16.
  message.body_text = automation::TruncateUtf16(WithCrlf(walk.Text()), limits.max_body_utf16);
  return message;
}

}  // namespace tw::platform::ado
