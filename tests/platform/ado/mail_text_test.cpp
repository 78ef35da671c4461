// The text-level readers of mail: transfer encodings, charsets, encoded
// words, address lists, subject prefixes and dates.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "automation/vb_dates.h"
#include "platform/ado/mail_date.h"
#include "platform/ado/mail_encodings.h"
#include "platform/ado/mail_header_text.h"

namespace tw::platform::ado {
namespace {

// Feeds short strings to the readers for encodings, charsets, header texts and dates, and compares
// what they give with expected results, largely from tables. Body or header bytes go through two
// steps that are tested apart: a transfer decoder yields raw bytes, then CharsetToUtf8 turns them
// into UTF-8. DecodeHeaderText shows both together on encoded words, and the address and date
// readers work on whole field values. Malformed input is expected to come back as written,
// repaired or as an empty optional; no test here expects an error to be raised.
TEST(MailEncodingsTest, Base64SkipsLineBreaksAndJunkAndStopsAtPadding) {
  EXPECT_EQ(DecodeBase64("SGVs\r\nbG8s IHdv\tcmxk"), "Hello, world");
  // T and Q stand for 19 and 16, in bits 010011 010000: the first eight are 0x4D, the letter M,
  // and the other four are dropped.
  EXPECT_EQ(DecodeBase64("TQ=="), "M");
  EXPECT_EQ(DecodeBase64("TWE="), "Ma");
  EXPECT_EQ(DecodeBase64("TQ==SGVsbG8="), "M") << "nothing after the padding is read";
  EXPECT_EQ(DecodeBase64("!!!"), "");
}

TEST(MailEncodingsTest, QuotedPrintable) {
  struct Case {
    const char* encoded;
    bool underscore_is_space;
    const char* decoded;
  };
  // The decoder returns bytes in the sender's charset, so =FC stays the single byte 0xFC until a
  // charset is applied. A "=" before something that is neither two hex digits nor a line end is
  // kept, as in =XY and =4.
  const Case cases[] = {
      {"f=C3=BCr", false, "f\xC3\xBCr"},
      {"f=c3=bcr", false, "f\xC3\xBCr"},                  // lower-case hex is read too
      {"soft =\r\nbreak", false, "soft break"},
      {"soft =  \nbreak", false, "soft break"},           // blanks after "=" before the line end
      {"a=\r\n", false, "a"},
      {"end=", false, "end"},                             // "=" at the very end joins nothing
      {"100% =XY sure", false, "100% =XY sure"},          // malformed "=" stays
      {"=4", false, "=4"},
      {"J=FCrgen_M=FCller", true, "J\xFCrgen M\xFCller"},  // Q encoding: "_" is a blank
      {"a_b", false, "a_b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeQuotedPrintable(c.encoded, c.underscore_is_space), c.decoded) << c.encoded;
  }
}

TEST(MailEncodingsTest, CharsetsToUtf8) {
  struct Case {
    std::string bytes;
    const char* charset;
    std::optional<std::string> utf8;
  };
  // Charset names are matched without regard to case. A name that is not known gives an empty
  // optional rather than a guess, in line with the koi8-r word in the next test, which stays as
  // written.
  const Case cases[] = {
      {"M\xFCller", "ISO-8859-1", "M\xC3\xBCller"},
      {"M\xFCller", "latin1", "M\xC3\xBCller"},
      {"\x80 \x9C", "windows-1252", "\xE2\x82\xAC \xC5\x93"},  // euro sign, oe ligature
      {"\x81", "windows-1252", "\xC2\x81"},                    // unassigned: the C1 control
      {"\xA4", "ISO-8859-15", "\xE2\x82\xAC"},                 // euro sign in latin9
      {"\xA4", "iso-8859-1", "\xC2\xA4"},                      // currency sign in latin1
      {"M\xC3\xBCller", "UTF-8", "M\xC3\xBCller"},
      {"M\xC3\xBCller", "utf-8*de", "M\xC3\xBCller"},          // RFC 2231 language suffix
      {"bad \xFF end", "utf-8", "bad \xEF\xBF\xBD end"},       // malformed UTF-8 becomes U+FFFD
      {"plain", "us-ascii", "plain"},
      {"x", "koi8-r", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetToUtf8(c.bytes, c.charset), c.utf8) << c.charset;
}

TEST(HeaderTextTest, EncodedWords) {
  struct Case {
    const char* raw;
    const char* decoded;
  };
  // The split-character row shows why bytes are joined before conversion: C3 and A9 converted
  // apart would each be malformed UTF-8. It also mixes B and Q words, so the join depends on the
  // charset and not on the encoding.
  const Case cases[] = {
      {"=?UTF-8?B?QW5nZWJvdCBmw7xyIE3DvGxsZXI=?=", "Angebot f\xC3\xBCr M\xC3\xBCller"},
      {"=?iso-8859-1?q?J=FCrgen_M=FCller?=", "J\xC3\xBCrgen M\xC3\xBCller"},
      {"Re: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?= from Bonn", "Re: Gr\xC3\xBC\xC3\x9F" "e from Bonn"},
      // Blanks between two encoded words vanish; those next to text stay.
      {"=?UTF-8?Q?a?= =?UTF-8?Q?b?=  c", "ab  c"},
      {"=?UTF-8?Q?a?=\t =?ISO-8859-1?Q?=FC?=", "a\xC3\xBC"},
      // A character split across two words of one charset is joined first.
      {"=?UTF-8?B?w6k=?= =?UTF-8?Q?=C3?= =?UTF-8?Q?=A9?=", "\xC3\xA9\xC3\xA9"},
      // Unknown charsets, unknown encodings and broken words stay as written.
      {"=?koi8-r?B?8OXU0g==?=", "=?koi8-r?B?8OXU0g==?="},
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
      {"=?UTF-8?Q?no end", "=?UTF-8?Q?no end"},
      {"=?UTF-8?Q?with blank?=", "=?UTF-8?Q?with blank?="},
      {"a =?UTF-8?Q?x?= b", "a x b"},
      {"raw \xC3\xBC and bad \xFF", "raw \xC3\xBC and bad \xEF\xBF\xBD"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHeaderText(c.raw), c.decoded) << c.raw;
}

TEST(HeaderTextTest, AddressListsGiveShownNames) {
  struct Case {
    const char* raw;
    const char* shown;
  };
  // The shown name is the display name, else the comment in parentheses, else the address. A
  // group's own name before the colon is dropped and its members are listed, so an empty group
  // gives nothing. Results are joined with "; ", and a comma inside quotes or angle brackets does
  // not separate.
  const Case cases[] = {
      {"Korvane Sales <sales@korvane.example>", "Korvane Sales"},
      {"<bare@example.com>", "bare@example.com"},
      {"bare@example.com", "bare@example.com"},
      {"\"Smith, Pat\" <pat@acme.example>, Jo <jo@acme.example>", "Smith, Pat; Jo"},
      {"\"Quote \\\"Q\\\" Desk\" <q@x.example>", "Quote \"Q\" Desk"},
      {"=?ISO-8859-1?Q?J=FCrgen_M=FCller?= <j@x.example>", "J\xC3\xBCrgen M\xC3\xBCller"},
      {"j@x.example (Jo Bloggs)", "Jo Bloggs"},
      {"Jo (the boss) <jo@x.example>", "Jo"},
      {"Team: a@x.example, B <b@x.example>;, c@x.example", "a@x.example; B; c@x.example"},
      {"Undisclosed recipients:;", ""},
      {" , ,", ""},
      {"<a@x.example,b>", "a@x.example,b"},  // a comma inside <> does not separate
  };
  for (const Case& c : cases) EXPECT_EQ(ShownNames(ParseAddressList(c.raw)), c.shown) << c.raw;
}

TEST(HeaderTextTest, AddressesKeepNameAndAddressApart) {
  const std::vector<MailAddress> list = ParseAddressList("\"Pat Smith\" <pat@acme.example>, jo@acme.example");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].display_name, "Pat Smith");
  EXPECT_EQ(list[0].address, "pat@acme.example");
  // The address is not copied into an empty display name; falling back to it is left to
  // ShownNames.
  EXPECT_EQ(list[1].display_name, "");
  EXPECT_EQ(list[1].address, "jo@acme.example");
}

TEST(HeaderTextTest, SubjectPrefixIsOneToThreeLettersAndAColon) {
  struct Case {
    const char* subject;
    const char* prefix;
    const char* rest;
  };
  // Prefix and rest put together give back the subject in each row, because the prefix keeps its
  // colon and the blank after it. A digit, a blank or a fourth letter before the colon means there
  // is no prefix.
  const Case cases[] = {
      {"RE: Quote Q-1042", "RE: ", "Quote Q-1042"},
      {"FW:Order", "FW:", "Order"},
      {"Fwd: x", "Fwd: ", "x"},
      {"AW: Angebot", "AW: ", "Angebot"},
      {"Note: four letters", "", "Note: four letters"},
      {"Q1: digits", "", "Q1: digits"},
      {"Time 10:30", "", "Time 10:30"},
      {"RE:", "RE:", ""},
      {"RE", "", "RE"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const auto [prefix, rest] = SplitSubjectPrefix(c.subject);
    EXPECT_EQ(prefix, c.prefix) << c.subject;
    EXPECT_EQ(rest, c.rest) << c.subject;
  }
}

TEST(MailDateTest, ReadsRfc5322DatesAsUtc) {
  using automation::MakeDate;
  struct Case {
    const char* text;
    std::optional<double> utc;
  };
  // The offset is subtracted to reach UTC: 10:52:37 +0200 is 08:52:37, and 23:30 -0100 is half
  // past midnight on the next day. Zone names work the same way, EST adding five hours and PDT
  // seven. Impossible days and times are refused instead of rolled over, except for second 60,
  // which is held at 59.
  const Case cases[] = {
      {"Tue, 1 Jul 2003 10:52:37 +0200", MakeDate(2003, 7, 1, 8, 52, 37)},
      {"1 Jul 2003 10:52:37 +0200", MakeDate(2003, 7, 1, 8, 52, 37)},
      {"Thu, 31 Dec 2026 23:30:00 -0100", MakeDate(2027, 1, 1, 0, 30, 0)},  // over the year's end
      {"Mon, 5 Jan 2026 09:14 +0000", MakeDate(2026, 1, 5, 9, 14, 0)},       // no seconds
      {"mon, 05 JAN 2026 09:14:07 GMT", MakeDate(2026, 1, 5, 9, 14, 7)},
      {"5 Jan 2026 09:14:07 EST", MakeDate(2026, 1, 5, 14, 14, 7)},
      {"5 Jan 2026 09:14:07 PDT", MakeDate(2026, 1, 5, 16, 14, 7)},
      {"5 Jan 2026 09:14:07 Q", MakeDate(2026, 1, 5, 9, 14, 7)},             // military zones: UTC
      {"5 Jan 26 09:14:07 +0000", MakeDate(2026, 1, 5, 9, 14, 7)},           // two-digit years
      {"5 Jan 99 09:14:07 +0000", MakeDate(1999, 1, 5, 9, 14, 7)},
      {"5 Jan 103 09:14:07 +0000", MakeDate(2003, 1, 5, 9, 14, 7)},          // three digits add 1900
      {"Tue, 1 Jul 2003 10:52:37 +0200 (CEST)", MakeDate(2003, 7, 1, 8, 52, 37)},
      {"29 Feb 2024 12:00:00 +0000", MakeDate(2024, 2, 29, 12, 0, 0)},
      {"31 Dec 2016 23:59:60 +0000", MakeDate(2016, 12, 31, 23, 59, 59)},    // a leap second
      {"5 Jan 2026 09:14:07", MakeDate(2026, 1, 5, 9, 14, 7)},               // no zone: UTC
      {"29 Feb 2025 12:00:00 +0000", std::nullopt},
      {"31 Apr 2026 12:00:00 +0000", std::nullopt},
      {"5 Jan 2026 24:00:00 +0000", std::nullopt},
      {"5 Jan 2026 09:60:00 +0000", std::nullopt},
      {"5 Foo 2026 09:14:07 +0000", std::nullopt},
      {"5 Jan 2026 09:14:07 +02", std::nullopt},
      {"5 Jan 1800 09:14:07 +0000", std::nullopt},
      {"2026-01-05T09:14:07Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> parsed = ParseMailDate(c.text);
    // An assertion rather than an expectation, so that c.utc is known to hold a value when it is
    // dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.utc.has_value()) << c.text;
    if (parsed) {
      // A date is a count of days held in a double, so one second is about 1.2e-5; the tolerance
      // of 1e-9 absorbs rounding and still catches a wrong second.
      EXPECT_NEAR(*parsed, *c.utc, 1e-9) << c.text;
    }
  }
}

TEST(MailDateTest, ReceivedFieldsGiveTheDateAfterTheirLastSemicolon) {
  EXPECT_EQ(ParseReceivedDate("from a by b with ESMTP id 1; Wed, 7 Jan 2026 10:00:00 +0000"),
            automation::MakeDate(2026, 1, 7, 10, 0, 0));
  // The semicolon inside the parentheses comes first; cutting there would leave "y) by b" in front
  // of the date.
  EXPECT_EQ(ParseReceivedDate("from a (x; y) by b; 7 Jan 2026 10:00:00 +0100"),
            automation::MakeDate(2026, 1, 7, 9, 0, 0));
  EXPECT_EQ(ParseReceivedDate("from a by b"), std::nullopt);
}

}  // namespace
}  // namespace tw::platform::ado
