// The message reader: header sections, MIME bodies, attachments and the
// bounds that keep a hostile message cheap.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "automation/unicode.h"
#include "platform/ado/html_text.h"
#include "platform/ado/mail_message.h"
#include "platform/ado/mime_fields.h"

namespace tw::platform::ado {
namespace {

// Runs whole messages, written as literals or built in loops, through ParseMailMessage and
// compares the body text and attachment flag that come out; the header section and MIME parameter
// readers are first tried on their own. The expected text is UTF-8 whatever charset the message
// declares, with line ends as CRLF. MailLimits caps header fields, header bytes, nesting depth,
// part count and body length, and the tests that change a cap start from a default MailLimits, so
// one cap at a time is in play. The last tests feed damaged and very repetitive input.
TEST(HeaderSectionTest, UnfoldsContinuationLinesAndFindsTheBody) {
  const std::string message =
      "From some@one Mon Jan  5 09:14:07 2026\r\n"  // an mbox line is no field
      "Subject: a long\r\n"
      "  folded subject \r\n"
      "X-Empty:\r\n"
      "subject: second\r\n"
      "Bad Name: skipped\r\n"
      "\r\n"
      "Body line\r\n";
  const HeaderSection section = ParseHeaderSection(message, MailLimits{});
  ASSERT_NE(section.headers.First("SUBJECT"), nullptr);
  // Unfolding removes the line break but keeps both blanks that open the continuation line, while
  // blanks around the whole value are trimmed.
  EXPECT_EQ(*section.headers.First("SUBJECT"), "a long  folded subject") << "the first of two, unfolded";
  ASSERT_NE(section.headers.First("x-empty"), nullptr);
  EXPECT_EQ(*section.headers.First("x-empty"), "");
  EXPECT_EQ(section.headers.First("Bad Name"), nullptr);
  EXPECT_EQ(section.headers.fields().size(), 3u);
  EXPECT_EQ(message.substr(section.body_offset), "Body line\r\n");
}

TEST(HeaderSectionTest, BareLineFeedsAndNoBody) {
  const HeaderSection lf = ParseHeaderSection("A: 1\n\tmore\nB: 2\n\nbody", MailLimits{});
  EXPECT_EQ(*lf.headers.First("A"), "1\tmore");
  EXPECT_EQ(std::string("A: 1\n\tmore\nB: 2\n\nbody").substr(lf.body_offset), "body");
  const std::string only_headers = "A: 1\r\nB: 2";
  EXPECT_EQ(ParseHeaderSection(only_headers, MailLimits{}).body_offset, only_headers.size());
}

TEST(HeaderSectionTest, LimitsBoundFieldsAndHeaderBytes) {
  MailLimits limits;
  limits.max_header_fields = 2;
  const HeaderSection few = ParseHeaderSection("A: 1\r\nB: 2\r\nC: 3\r\n more\r\n\r\nbody", limits);
  EXPECT_EQ(few.headers.fields().size(), 2u);
  EXPECT_EQ(few.headers.First("C"), nullptr);

  limits = MailLimits{};
  limits.max_header_bytes = 64;
  std::string endless;
  // The first ten lines are 18 bytes long, so three of them fit into 64 bytes and the fourth
  // crosses the bound; the check for fewer than 10 fields leaves room for where exactly the reader
  // stops.
  for (int i = 0; i < 100; ++i) endless += "X-Field-" + std::to_string(i) + ": value\r\n";
  endless += "\r\nbody";
  const HeaderSection cut = ParseHeaderSection(endless, limits);
  EXPECT_LT(cut.headers.fields().size(), 10u);
  EXPECT_EQ(cut.body_offset, endless.size()) << "a header section past the bound has no body";
}

TEST(MimeFieldsTest, ParametersAreUnquotedAndNamesLowerCased) {
  const MimeValue type = ParseMimeValue("Multipart/Mixed; BOUNDARY=\"=_a; b\" (comment); charset=utf-8");
  EXPECT_EQ(type.value, "multipart/mixed");
  EXPECT_EQ(type.Parameter("boundary"), "=_a; b");
  EXPECT_EQ(type.Parameter("charset"), "utf-8");
  const MimeValue disposition = ParseMimeValue("attachment; filename*0*=UTF-8''a%20b; filename*1*=c");
  EXPECT_EQ(disposition.value, "attachment");
  EXPECT_TRUE(disposition.HasParameter("filename"));
  EXPECT_EQ(ParseMimeValue("").value, "");
}

TEST(MailMessageTest, PlainBodyInItsCharsetAndTransferEncodingWithCrlfLines) {
  const MailMessage message = ParseMailMessage(
      "Subject: x\n"
      "Content-Type: text/plain; charset=\"ISO-8859-1\"\n"
      "Content-Transfer-Encoding: Quoted-Printable\n"
      "\n"
      "Gr=FC=DFe aus M=FCnchen,=\n"
      " bis bald\n");
  // The "=" at the line end joins the two lines, and the last LF becomes CRLF. The literal is
  // split before "e" because the hex escape would otherwise swallow that letter as another digit.
  EXPECT_EQ(message.body_text, "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen, bis bald\r\n");
  EXPECT_FALSE(message.has_attachments);
}

TEST(MailMessageTest, MessageWithoutMimeIsPlainText) {
  const MailMessage message = ParseMailMessage("Subject: x\r\n\r\nline 1\rline 2\nline 3");
  EXPECT_EQ(message.body_text, "line 1\r\nline 2\r\nline 3");
  EXPECT_FALSE(message.has_attachments);
}

TEST(MailMessageTest, MultipartTakesThePlainPartAndSeesTheAttachment) {
  const MailMessage message = ParseMailMessage(
      "Content-Type: multipart/mixed; boundary=outer\r\n"
      "\r\n"
      "preamble --outer is no delimiter here\r\n"
      "--outer\r\n"
      "Content-Type: multipart/alternative; boundary=\"inner\"\r\n"
      "\r\n"
      "--inner\r\n"
      "Content-Type: text/html\r\n"
      "\r\n"
      "<p>html version</p>\r\n"
      "--inner\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "cGxhaW4gdmVyc2lvbiDDvA==\r\n"
      "--inner--\r\n"
      "--outer\r\n"
      "Content-Type: application/pdf; name=\"../../etc/passwd\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "JVBERi0=\r\n"
      "--outer--\r\n"
      "epilogue\r\n");
  // The plain part wins although the HTML one comes first, and it is found one multipart further
  // down. The mention of --outer in the preamble is not at the start of a line, so it opens no
  // part.
  EXPECT_EQ(message.body_text, "plain version \xC3\xBC");
  EXPECT_TRUE(message.has_attachments);
}

TEST(MailMessageTest, WhatCountsAsAnAttachment) {
  struct Case {
    const char* part_headers;
    bool attachment;
  };
  // A part counts when it is marked as an attachment, when it carries a file name in either field,
  // or when its type is neither text/plain nor text/html. The text/csv row shows that being text
  // is not enough.
  const Case cases[] = {
      {"Content-Type: text/plain\r\nContent-Disposition: attachment", true},
      {"Content-Type: text/plain\r\nContent-Disposition: inline; filename=notes.txt", true},
      {"Content-Type: text/plain; name=notes.txt", true},
      {"Content-Type: text/csv", true},
      {"Content-Type: image/png", true},
      {"Content-Type: message/rfc822", true},
      {"Content-Type: text/plain\r\nContent-Disposition: inline", false},
      {"Content-Type: text/html", false},
      {"X-Nothing: at all", false},  // no type: plain text
  };
  for (const Case& c : cases) {
    const std::string text = std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n") +
                             "Content-Type: text/plain\r\n\r\nbody\r\n--b\r\n" + c.part_headers +
                             "\r\n\r\ncontent\r\n--b--\r\n";
    EXPECT_EQ(ParseMailMessage(text).has_attachments, c.attachment) << c.part_headers;
  }
}

TEST(MailMessageTest, HtmlOnlyBodyBecomesText) {
  const MailMessage message = ParseMailMessage(
      "Content-Type: text/html; charset=utf-8\r\n\r\n"
      "<html><head><style>p { color: red }</style><script>alert('x<y')</script></head>"
      "<body><p>Order <b>NW-2210</b> &amp; more&#33;</p><!-- a > comment -->Line&nbsp;2<br>&#x20AC;5 &bogus;</body>"
      "</html>");
  // The closing p and the br give one CRLF each, &nbsp; becomes U+00A0, and an unknown entity
  // stays as written. The contents of style and script are dropped, and the comment ends at its
  // "-->", not at the ">" inside it.
  EXPECT_EQ(message.body_text, "Order NW-2210 & more!\r\nLine\xC2\xA0" "2\r\n\xE2\x82\xAC" "5 &bogus;");
}

TEST(MailMessageTest, TopLevelAttachmentHasNoBody) {
  const MailMessage message =
      ParseMailMessage("Content-Type: application/zip\r\nContent-Transfer-Encoding: base64\r\n\r\nUEsDBA==\r\n");
  EXPECT_TRUE(message.has_attachments);
  EXPECT_EQ(message.body_text, "");
}

TEST(MailMessageTest, UnclosedMultipartRunsToTheEnd) {
  const MailMessage message =
      ParseMailMessage("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nonly part, no close");
  // The blank line right after the delimiter means a part without headers, which is read as plain
  // text.
  EXPECT_EQ(message.body_text, "only part, no close");
}

TEST(MailMessageTest, MultipartWithoutBoundaryGivesNoText) {
  const MailMessage message = ParseMailMessage("Content-Type: multipart/mixed\r\n\r\n--b\r\nhello\r\n--b--\r\n");
  EXPECT_EQ(message.body_text, "");
  EXPECT_FALSE(message.has_attachments);
}

TEST(MailMessageTest, NestingBeyondTheDepthBoundIsNotRead) {
  // Parts nested 20 deep, the text at the bottom.
  std::string text = "Content-Type: multipart/mixed; boundary=b0\r\n\r\n";
  // The first round opens b0 and announces b1, the last opens b19 and announces b20, which the
  // text part below uses. No multipart is closed, so this also leans on unclosed parts running to
  // the end.
  for (int depth = 0; depth < 20; ++depth) {
    text += "--b" + std::to_string(depth) + "\r\nContent-Type: multipart/mixed; boundary=b" +
            std::to_string(depth + 1) + "\r\n\r\n";
  }
  text += "--b20\r\nContent-Type: text/plain\r\n\r\ndeep\r\n";
  MailLimits limits;
  EXPECT_EQ(ParseMailMessage(text, limits).body_text, "") << "past the default depth of 8";
  limits.max_mime_depth = 30;
  EXPECT_EQ(ParseMailMessage(text, limits).body_text, "deep\r\n");
}

TEST(MailMessageTest, ThePartCountIsBounded) {
  std::string text = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (int i = 0; i < 5; ++i) text += "--b\r\nContent-Type: image/png\r\n\r\nx\r\n";
  text += "--b\r\nContent-Type: text/plain\r\n\r\nlate text\r\n--b--\r\n";
  MailLimits limits;
  limits.max_mime_parts = 5;
  const MailMessage message = ParseMailMessage(text, limits);
  EXPECT_TRUE(message.has_attachments);
  EXPECT_EQ(message.body_text, "") << "the sixth part is past the bound";
}

TEST(MailMessageTest, BodyIsCutAtTheBoundWithoutSplittingACharacter) {
  MailLimits limits;
  // "ab" and the first emoji take four units and the second would bring it to six, so the result
  // stops at four rather than ending with half a surrogate pair.
  limits.max_body_utf16 = 5;
  // "ab" then U+1F600 (two UTF-16 units) twice: the second does not fit whole.
  const MailMessage message =
      ParseMailMessage("Content-Type: text/plain; charset=utf-8\r\n\r\nab\xF0\x9F\x98\x80\xF0\x9F\x98\x80", limits);
  EXPECT_EQ(message.body_text, "ab\xF0\x9F\x98\x80");
}

// Random bytes and random cuts of a real message never crash the reader and
// always give valid UTF-8 (run under the sanitizers, this is the check).
TEST(MailMessageTest, ArbitraryBytesAreReadSafely) {
  // Besides an ordinary layout, this holds references to a lone surrogate and to a number beyond
  // Unicode, neither of which can be written as valid UTF-8.
  const std::string sample =
      "Subject: =?UTF-8?B?w6k=?=\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
      "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
      "caf=E9 =\r\n--b\r\nContent-Type: text/html\r\n\r\n<p>&#x1F600;&#xD800;&#99999999;</p>\r\n--b--\r\n";
  // A fixed seed makes a failing round repeat on the next run.
  std::mt19937 random(20260105);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = sample.substr(0, random() % (sample.size() + 1));
    const int flips = static_cast<int>(random() % 8);
    // The empty check also prevents a remainder by zero, as a cut may have length 0.
    for (int i = 0; i < flips && !bytes.empty(); ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
    const MailMessage message = ParseMailMessage(bytes);
    // The comparison relies on ill-formed bytes not surviving the trip to UTF-16 and back, so an
    // equal result shows the text was well formed.
    EXPECT_EQ(automation::Utf16ToUtf8(automation::Utf8ToUtf16(message.body_text)), message.body_text);
  }
}

// Texts made to make a careless reader search to their end again and again
// ("=?" without an end, "&" without ";", "<" without ">"); read once, they
// take no noticeable time.
TEST(MailMessageTest, RepetitiveHostileTextIsReadInOnePass) {
  std::string subject;
  for (int i = 0; i < 60000; ++i) subject += "=?a?";
  std::string html;
  for (int i = 0; i < 60000; ++i) html += "&#&";
  html += "<p";
  // The subject is 240,000 bytes long and must stay under the default header bounds, since a
  // header section past them would have no body to check.
  const MailMessage message = ParseMailMessage("Subject: " + subject + "\r\nContent-Type: text/html\r\n\r\n" + html);
  ASSERT_NE(message.headers.First("Subject"), nullptr);
  // The text is ASCII, so bytes and UTF-16 units agree. 65535 is 21845 times the three-character
  // group, so the cut falls between two groups and the unclosed "<p" lies far beyond it.
  EXPECT_EQ(message.body_text, html.substr(0, 65535)) << "every \"&#&\" stays as written, cut at the bound";
}

}  // namespace
}  // namespace tw::platform::ado
