// The table an Exchange mail folder gives through the JET Exchange driver:
// one row per message with the driver's columns, in its order, read from a
// Maildir folder.
//
// Columns (position: name, type):
//    0 Importance (Long: 0 low, 1 normal, 2 high; "Importance", else
//      "X-Priority" 1-2 high, 4-5 low)
//    1 Icon (Text: the message class, "IPM.Note")
//    2 Priority (Long: -1 non-urgent, 0 normal, 1 urgent; "Priority", else
//      "X-Priority")
//    3 Subject (Text)
//    4 From (Text: the sender's name, else address)
//    5 Message To Me, 6 Message CC to Me (Boolean: the mailbox owner's name
//      or address is among To / Cc, ignoring ASCII case)
//    7 Sender Name (Text: "Sender", else From)
//    8 CC, 9 To (Text: names joined by "; ")
//   10 Received (Date: the newest "Received:" field's date, else
//      "Delivery-Date", else "Date", else the file's time)
//   11 Message Size (Long: bytes of the stored message)
//   12 Contents (Memo: the body as text, see mail_message.h)
//   13 Created (Date: the "Date" field, else Received)
//   14 Modified (Date: the file's last write time)
//   15 Subject Prefix, 16 Normalized Subject (Text: "RE: " and the rest)
//   17 Has Attachments (Boolean)
//   18 Object Type (Long: 5, a message)
//   19 Content Unread (Boolean: in "new", or in "cur" without flag "S")
// Text columns of fields the message lacks are Null, as JET gives them.
// Dates are automation dates in UTC. Rows are ordered by Received, oldest
// first, then by file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "platform/ado/mail_message.h"
#include "platform/ado/maildir.h"

namespace tw::platform::ado {

// ADO's DataTypeEnum values of the columns.
enum class ColumnType : int32_t { kLong = 3, kDate = 7, kBoolean = 11, kText = 202, kMemo = 203 };

struct Column {
  std::string name;
  ColumnType type;
};

// The columns above, in order.
const std::vector<Column>& InboxColumns();

using InboxRow = std::vector<automation::Variant>;

// The row of one stored message; `mailbox_owner` is the display name the
// connection names, for the "to me" columns.
InboxRow InboxRowOf(const MaildirEntry& entry, const MailMessage& message, std::string_view mailbox_owner);

// The messages this many bytes into a file are read; the rest is not.
inline constexpr size_t kMaxMessageBytes = 8 * 1024 * 1024;

// Every message of the Maildir `folder` as rows, in the order above.
std::vector<InboxRow> ReadInboxRows(const std::filesystem::path& folder, std::string_view mailbox_owner);

}  // namespace tw::platform::ado
