/*
 * Builds an inbox table's rows from the messages of a Maildir folder. ReadInboxRows lists the
 * folder, reads and parses each file, has InboxRowOf make its row, and sorts the rows by received
 * time. InboxRowOf takes values from the header fields, with fallbacks where a field is missing or
 * unreadable. A row holds values without names, so the order of its pushes, the list in
 * InboxColumns and kReceivedColumn must change together.
 */
#include "platform/ado/inbox_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "automation/error.h"
#include "platform/ado/ascii_text.h"
#include "platform/ado/mail_date.h"
#include "platform/ado/mail_header_text.h"

namespace tw::platform::ado {

using automation::Variant;

namespace {

constexpr int32_t kMapiMessage = 5;

// The digit X-Priority starts with ("1 (Highest)"), or 3.
int XPriority(const MailHeaders& headers) {
  const std::string* field = headers.First("X-Priority");
  // A missing or empty field, or one that starts with anything but 1 to 5, counts as 3, which both
  // callers turn into their normal value.
  if (!field || field->empty() || (*field)[0] < '1' || (*field)[0] > '5') return 3;
  return (*field)[0] - '0';
}

// An "Importance" value other than the three known words does not settle the matter: it falls
// through to X-Priority. So "Importance: urgent" with "X-Priority: 1" gives 2.
int32_t ImportanceOf(const MailHeaders& headers) {
  if (const std::string* field = headers.First("Importance")) {
    const std::string value = LowerAscii(*field);
    if (value == "high") return 2;
    if (value == "low") return 0;
    if (value == "normal") return 1;
  }
  const int x_priority = XPriority(headers);
  return x_priority < 3 ? 2 : x_priority > 3 ? 0 : 1;
}

// Works like ImportanceOf but on a scale centred on 0: X-Priority 5 gives -1 here and 0 there.
int32_t PriorityOf(const MailHeaders& headers) {
  if (const std::string* field = headers.First("Priority")) {
    const std::string value = LowerAscii(*field);
    if (value == "urgent") return 1;
    if (value == "non-urgent") return -1;
    if (value == "normal") return 0;
  }
  const int x_priority = XPriority(headers);
  return x_priority < 3 ? 1 : x_priority > 3 ? -1 : 0;
}

// A field that is present but empty also becomes Null, not an empty string.
Variant TextOrNull(const std::string& text) { return text.empty() ? Variant::Null() : Variant(text); }

std::vector<MailAddress> AddressesOf(const MailHeaders& headers, std::string_view name) {
  const std::string* field = headers.First(name);
  return field ? ParseAddressList(*field) : std::vector<MailAddress>();
}

bool NamesOwner(const std::vector<MailAddress>& addresses, std::string_view owner) {
  const std::string wanted = LowerAscii(owner);
  // Without this check an empty owner would match every address that has no display name.
  if (wanted.empty()) return false;
  return std::any_of(addresses.begin(), addresses.end(), [&](const MailAddress& address) {
    return LowerAscii(address.display_name) == wanted || LowerAscii(address.address) == wanted;
  });
}

std::optional<double> ReceivedOf(const MailHeaders& headers) {
  // The newest hop is the topmost Received field.
  if (const std::string* received = headers.First("Received")) {
    // A field whose date cannot be read is passed over like a missing one, so a "Received" without
    // ";" still lets "Delivery-Date" and then "Date" be tried.
    if (std::optional<double> date = ParseReceivedDate(*received)) return date;
  }
  for (std::string_view name : {"Delivery-Date", "Date"}) {
    if (const std::string* field = headers.First(name)) {
      if (std::optional<double> date = ParseMailDate(*field)) return date;
    }
  }
  return std::nullopt;
}

}  // namespace

const std::vector<Column>& InboxColumns() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  // Positions count from 0.
  static const std::vector<Column> columns = {
      {"Importance", ColumnType::kLong},        {"Icon", ColumnType::kText},
      {"Priority", ColumnType::kLong},          {"Subject", ColumnType::kText},
      {"From", ColumnType::kText},              {"Message To Me", ColumnType::kBoolean},
      {"Message CC to Me", ColumnType::kBoolean}, {"Sender Name", ColumnType::kText},
      {"CC", ColumnType::kText},                {"To", ColumnType::kText},
      {"Received", ColumnType::kDate},          {"Message Size", ColumnType::kLong},
      {"Contents", ColumnType::kMemo},          {"Created", ColumnType::kDate},
      {"Modified", ColumnType::kDate},          {"Subject Prefix", ColumnType::kText},
      {"Normalized Subject", ColumnType::kText}, {"Has Attachments", ColumnType::kBoolean},
      {"Object Type", ColumnType::kLong},       {"Content Unread", ColumnType::kBoolean},
  };
  return columns;
}

InboxRow InboxRowOf(const MaildirEntry& entry, const MailMessage& message, std::string_view mailbox_owner) {
  const MailHeaders& headers = message.headers;
  const std::vector<MailAddress> from = AddressesOf(headers, "From");
  const std::vector<MailAddress> sender = AddressesOf(headers, "Sender");
  const std::vector<MailAddress> to = AddressesOf(headers, "To");
  const std::vector<MailAddress> cc = AddressesOf(headers, "Cc");
  const double received = ReceivedOf(headers).value_or(entry.modified);
  const std::string* date_field = headers.First("Date");
  // Falls back to the received time, which may itself be the file's time: a message with no
  // readable date at all shows entry.modified in Received, Created and Modified.
  const double created = (date_field ? ParseMailDate(*date_field) : std::nullopt).value_or(received);
  const std::string* subject_field = headers.First("Subject");
  const std::string subject = subject_field ? DecodeHeaderText(*subject_field) : std::string();
  // The split works on the decoded subject, so a prefix inside an encoded part of the raw field
  // can be recognised too.
  auto [prefix, normalized] = SplitSubjectPrefix(subject);
  // Only the first address of a list supplies the name.
  const std::string from_name = from.empty() ? std::string() : from.front().Shown();
  const std::string sender_name = sender.empty() ? from_name : sender.front().Shown();
  // The column is a 32-bit Long, so a larger file is shown as 2147483647 instead of wrapping to a
  // negative number. The size comes from the listing, so the read limit in ReadInboxRows does not
  // lower it.
  const auto size = static_cast<int32_t>(std::min<uintmax_t>(entry.size, INT32_MAX));

  InboxRow row;
  row.reserve(InboxColumns().size());
  // From here each push fills the next column of InboxColumns. A push added, removed or moved
  // shifts the values after it under the wrong names.
  row.emplace_back(ImportanceOf(headers));
  row.emplace_back("IPM.Note");
  row.emplace_back(PriorityOf(headers));
  row.push_back(subject_field ? TextOrNull(subject) : Variant::Null());
  row.push_back(TextOrNull(from_name));
  row.emplace_back(NamesOwner(to, mailbox_owner));
  row.emplace_back(NamesOwner(cc, mailbox_owner));
  row.push_back(TextOrNull(sender_name));
  // CC goes before To, as in the column list (8, then 9).
  row.push_back(TextOrNull(ShownNames(cc)));
  row.push_back(TextOrNull(ShownNames(to)));
  row.push_back(Variant::Date(received));
  row.emplace_back(size);
  row.push_back(TextOrNull(message.body_text));
  row.push_back(Variant::Date(created));
  row.push_back(Variant::Date(entry.modified));
  row.push_back(TextOrNull(prefix));
  row.push_back(subject_field ? TextOrNull(normalized) : Variant::Null());
  row.emplace_back(message.has_attachments);
  row.emplace_back(kMapiMessage);
  row.emplace_back(!entry.seen);
  return row;
}

std::vector<InboxRow> ReadInboxRows(const std::filesystem::path& folder, std::string_view mailbox_owner) {
  // The position of "Received" in InboxColumns, used by the sort below.
  constexpr size_t kReceivedColumn = 10;
  std::vector<InboxRow> rows;
  for (const MaildirEntry& entry : ListMaildir(folder)) {
    std::string bytes;
    try {
      // A file longer than the limit is cut, not refused: its row is made from the first 8388608
      // bytes.
      bytes = ReadMessagePrefix(entry.file, kMaxMessageBytes);
    } catch (const automation::AutomationError&) {
      // A mail program may move a message from "new" to "cur" meanwhile.
      std::error_code ignored;
      // Only a message that has vanished is skipped; if the file is still there, the error goes on
      // to the caller and no rows are returned. This form of exists does not throw and answers
      // false when the check itself fails.
      if (!std::filesystem::exists(entry.file, ignored)) continue;
      throw;
    }
    const MailMessage message = ParseMailMessage(bytes);
    rows.push_back(InboxRowOf(entry, message, mailbox_owner));
  }
  // The listing is in file-name order, so equal times keep it.
  std::stable_sort(rows.begin(), rows.end(), [](const InboxRow& a, const InboxRow& b) {
    // InboxRowOf puts a date in this column for every row, using the file's time if need be, so
    // ToDate never meets a Null here.
    return a[kReceivedColumn].ToDate() < b[kReceivedColumn].ToDate();
  });
  return rows;
}

}  // namespace tw::platform::ado
