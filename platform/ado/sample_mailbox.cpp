/*
 * Writes a fixed set of messages into a Maildir on disk. CreateSampleMailbox checks the mailbox
 * name, makes the folders and then writes what SampleMessages returns. The texts are built in
 * memory with CRLF line ends, and the mailbox name doubles as the recipient's name in their To
 * headers. File names and times are constants, so a second run with the same arguments writes to
 * the same paths.
 */
#include "platform/ado/sample_mailbox.h"

#include <chrono>
#include <string>
#include <vector>

#include "automation/error.h"
#include "platform/ado/mail_store.h"
#include "platform/file_output.h"

namespace tw::platform::ado {

namespace {

constexpr const char* kSource = "Tagwright sample mailbox";

// Packs three bytes into a 24-bit group and writes it as four 6-bit digits, filling a short last
// group with "=". "Hi" (0x48 0x69) makes the group 0x486900, whose digits 18, 6 and 36 give "SGk"
// and then one "=". Empty input gives an empty string.
std::string EncodeBase64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The step through unsigned char matters where char is signed: a UTF-8 byte such as 0xC3 would
    // be sign-extended and spill ones over the other bits of the group.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

// The owner as a recipient: a quoted name, or an encoded word when the
// name is not plain ASCII.
std::string OwnerRecipient(std::string_view owner) {
  std::string name;
  bool ascii = true;
  for (char c : owner) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    name = "\"";
    for (char c : owner) {
      // Inside a quoted string a quote or backslash needs a backslash before it, or the string
      // would end early or lose a character.
      if (c == '"' || c == '\\') name += '\\';
      name += c;
    }
    name += "\"";
  } else {
    // The bytes are labelled UTF-8, so `owner` must be UTF-8. The word stands without quotes
    // because RFC 2047 does not allow encoded words inside a quoted string.
    name = "=?UTF-8?B?" + EncodeBase64(owner) + "?=";
  }
  return name + " <owner@tagwright.example>";
}

// SampleMessages fills this by position, so the order of the fields must stay in step with its
// lists.
struct SampleMessage {
  std::string file_name;  // in "new" when it has no ":2," part
  std::chrono::sys_seconds received;
  std::string text;       // lines joined with CRLF below
};

// Each line gets a CRLF, the last one too, and an empty element makes the blank line that
// separates headers from body. The views may refer to temporaries, such as a Subject put together
// in the call, because those live until the full expression ends.
std::string WithCrlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The time parts are added to the date as durations and not range-checked, so an hour of 24 lands
// on the next day.
std::chrono::sys_seconds Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) + seconds(second);
}

// The number that opens each file name is the receive time in Unix seconds: 1767604447 is 5
// January 2026, 09:14:07 UTC, the same instant as the Utc value beside it and the Received header.
// Change the three together.
std::vector<SampleMessage> SampleMessages(std::string_view owner) {
  const std::string to = "To: " + OwnerRecipient(owner);
  const std::string quote_csv = EncodeBase64(
      "Product,Quantity,Unit price\r\nKorvane Tag Server,2,1450.00\r\nKorvane Desk Licence,10,89.50\r\n");
  std::vector<SampleMessage> messages;
  // A header line that starts with a space continues the one before it, so the date belongs to
  // Received. The name has no ":2," part, which makes this message unread.
  messages.push_back({"1767604447.M100001P1.tagwright-sample", Utc(2026, 1, 5, 9, 14, 7),
                      WithCrlf({"Return-Path: <sales@korvane.example>",
                                "Received: from mail.korvane.example by mx.tagwright.example;",
                                " Mon, 5 Jan 2026 09:14:07 +0000",
                                "From: Korvane Sales <sales@korvane.example>", to,
                                "Subject: Welcome to the Korvane product list",
                                "Date: Mon, 5 Jan 2026 09:14:02 +0000",
                                "Message-ID: <welcome-2026@korvane.example>", "MIME-Version: 1.0",
                                "Content-Type: text/plain; charset=us-ascii", "",
                                "Hello,", "",
                                "the product list in your contact database is up to date. Open the",
                                "detail view to copy a product's name into a quote.", "",
                                "Korvane Sales"})});
  // Received says 14:30:00 +0100, the same instant as 13:30:00 UTC. The sender is a Q-encoded word
  // in ISO-8859-1, the subject a base64 word in UTF-8 and the body quoted-printable, so reading
  // this message takes three decodings. The "=" that ends a body line is a soft break, which joins
  // it to the next line.
  messages.push_back({"1767706200.M100002P1.tagwright-sample:2,S", Utc(2026, 1, 6, 13, 30, 0),
                      WithCrlf({"Received: from mx.mueller-maschinenbau.example by mx.tagwright.example;",
                                " Tue, 6 Jan 2026 14:30:00 +0100",
                                "From: =?ISO-8859-1?Q?J=FCrgen_M=FCller?= <j.mueller@mueller-maschinenbau.example>",
                                to, "Cc: Einkauf <einkauf@mueller-maschinenbau.example>",
                                "Subject: =?UTF-8?B?" + EncodeBase64("Angebot für Müller Maschinenbau") + "?=",
                                "Date: Tue, 6 Jan 2026 14:29:41 +0100",
                                "Message-ID: <angebot-4711@mueller-maschinenbau.example>", "MIME-Version: 1.0",
                                "Content-Type: text/plain; charset=utf-8",
                                "Content-Transfer-Encoding: quoted-printable", "",
                                "Guten Tag,", "",
                                "bitte senden Sie uns ein Angebot f=C3=BCr zwei Tag-Server. Die Lieferung =",
                                "geht an unser Werk in M=C3=BCnchen.", "",
                                "Mit freundlichen Gr=C3=BC=C3=9Fen", "J=C3=BCrgen M=C3=BCller"})});
  // The sender's name is quoted because a bare comma would split it into two addresses, and the
  // boundary is quoted because "=" may not stand in an unquoted parameter value. In the body each
  // delimiter is "--" plus the boundary, and the closing one has "--" after it as well.
  messages.push_back({"1767780000.M100003P1.tagwright-sample:2,S", Utc(2026, 1, 7, 10, 0, 0),
                      WithCrlf({"Received: from mail.acme.example by mx.tagwright.example;",
                                " Wed, 7 Jan 2026 10:00:00 +0000",
                                "From: \"Smith, Pat\" <pat.smith@acme.example>", to,
                                "Subject: RE: Quote Q-1042 for Acme Ltd",
                                "Date: Wed, 7 Jan 2026 09:58:12 +0000", "Importance: high", "X-Priority: 1",
                                "Message-ID: <q1042-re@acme.example>", "MIME-Version: 1.0",
                                "Content-Type: multipart/mixed; boundary=\"=_quote_1042\"", "",
                                "This is a message in MIME format.", "", "--=_quote_1042",
                                "Content-Type: text/plain; charset=us-ascii", "",
                                "Thanks for the quote. The revised quantities are attached; please",
                                "confirm the delivery date.", "", "Pat", "", "--=_quote_1042",
                                "Content-Type: text/csv; name=\"quote-1042.csv\"",
                                "Content-Disposition: attachment; filename=\"quote-1042.csv\"",
                                "Content-Transfer-Encoding: base64", "", quote_csv, "", "--=_quote_1042--"})});
  // Both parts say the same thing; multipart/alternative lists the plainest form first and the
  // preferred one last.
  messages.push_back({"1767866400.M100004P1.tagwright-sample", Utc(2026, 1, 8, 10, 0, 0),
                      WithCrlf({"Received: from mail.northwind.example by mx.tagwright.example;",
                                " Thu, 8 Jan 2026 10:00:00 +0000",
                                "From: Northwind Traders <orders@northwind.example>", to,
                                "Subject: Order confirmation NW-2210",
                                "Date: Thu, 8 Jan 2026 09:59:30 +0000",
                                "Message-ID: <nw-2210@northwind.example>", "MIME-Version: 1.0",
                                "Content-Type: multipart/alternative; boundary=nw2210", "", "--nw2210",
                                "Content-Type: text/plain; charset=us-ascii", "",
                                "Your order NW-2210 (3 items) ships on Monday.", "", "--nw2210",
                                "Content-Type: text/html; charset=us-ascii", "",
                                "<html><body><p>Your order <b>NW-2210</b> (3 items) ships on Monday.</p></body></html>",
                                "", "--nw2210--"})});
  return messages;
}

}  // namespace

std::filesystem::path CreateSampleMailbox(const std::filesystem::path& home, std::string_view mailbox_name) {
  // The name becomes part of a path, so it is checked before anything is made on disk. A failure
  // further down does not undo the folders and messages already written.
  if (!IsSafeFolderName(mailbox_name)) {
    automation::Raise(automation::vberr::kInvalidProcedureCall, kSource,
                      "The mailbox name '" + std::string(mailbox_name) + "' cannot be a folder name");
  }
  const std::filesystem::path inbox = MailRoot(home) / std::string(mailbox_name) / "Inbox";
  for (const char* sub : {"cur", "new", "tmp"}) {
    std::error_code error;
    // Missing parent folders are made as well, and a folder that already exists is no error, so
    // the function can run again on the same mailbox.
    std::filesystem::create_directories(inbox / sub, error);
    if (error) {
      automation::Raise(automation::vberr::kPathFileAccess, kSource,
                        "Cannot make the folder " + (inbox / sub).string() + ": " + error.message());
    }
  }
  for (const SampleMessage& message : SampleMessages(mailbox_name)) {
    // A Maildir keeps messages with an info part in "cur" and fresh ones in "new". A name ending
    // in ":2,S" therefore goes to "cur".
    const bool seen = message.file_name.find(":2,") != std::string::npos;
    const std::filesystem::path file = inbox / (seen ? "cur" : "new") / message.file_name;
    ReplaceFileAtomically(file, message.text, kSource);
    std::error_code ignored;
    // The time is set after the write, since writing gives the file the present time. A failure
    // here is ignored: the message is still there, just with another file time. from_sys is needed
    // because the file clock may count from a different epoch.
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(message.received), ignored);
  }
  return inbox;
}

}  // namespace tw::platform::ado
