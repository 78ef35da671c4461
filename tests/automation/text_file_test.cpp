/*
 * Checks that DecodeTextFile turns UTF-8 and marked UTF-16 bytes into the same UTF-8 text, and
 * that it refuses other bytes with a line number and a reason. Utf16() builds the wide inputs,
 * including broken ones.
 */
#include "automation/text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::automation {
namespace {

// Puts the byte order mark first, then splits each unit by hand, so the result does not depend on
// the machine's byte order. 'a' becomes 61 00, or 00 61 when big_endian is set.
std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

TEST(DecodeTextFile, TakesUtf8AndBothUtf16OrdersByTheirMarks) {
  const std::string expected = "name\r\nM\xC3\xBCller \xF0\x9F\x98\x80\r\n";  // Müller 😀
  const std::u16string wide = u"name\r\nM\u00FCller \U0001F600\r\n";
  // The marks must not reach the decoded text, while CR LF must survive unchanged. The emoji takes
  // a surrogate pair in UTF-16.
  for (const std::string& bytes : {expected, "\xEF\xBB\xBF" + expected, Utf16(wide, false), Utf16(wide, true)}) {
    const DecodedText decoded = DecodeTextFile(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.reason;
    EXPECT_EQ(decoded.text, expected);
  }
  EXPECT_TRUE(DecodeTextFile("").ok());
}

TEST(DecodeTextFile, RefusesWhatIsNotTextWithTheLineItGoesWrongOn) {
  struct Case {
    std::string bytes;
    int line;
    std::string reason_part;
  };
  const Case cases[] = {
      {"a,b\r\nM\xFCller,1\r\n", 2, "0xFC is not UTF-8"},             // Latin-1
      {"a\nb\nc\xC3", 3, "is not UTF-8"},                             // cut inside a character
      {"\xC0\xAF", 1, "0xC0 is not UTF-8"},                            // overlong
      {"\xED\xA0\x80", 1, "0xED is not UTF-8"},                        // a surrogate
      {std::string("n\0a\0m\0e\0", 8), 1, "NUL"},                      // UTF-16 without its mark
      {Utf16(u"a\r\nb\xD800", false), 2, "half a character"},          // lone high surrogate
      {Utf16(u"\xDC00", true), 1, "half a character"},                 // lone low surrogate
      {Utf16(u"ab", false) + "c", 1, "half a UTF-16 character"},       // odd length
      {"ok\rthen\r\n\x80", 3, "0x80 is not UTF-8"},                    // CR alone ends a line too
  };
  for (const Case& c : cases) {
    const DecodedText decoded = DecodeTextFile(c.bytes);
    EXPECT_FALSE(decoded.ok());
    // A refusal returns no partial text, even when earlier lines were valid.
    EXPECT_EQ(decoded.text, "");
    EXPECT_EQ(decoded.bad_line, c.line) << decoded.reason;
    EXPECT_NE(decoded.reason.find(c.reason_part), std::string::npos) << decoded.reason;
  }
}

}  // namespace
}  // namespace tw::automation
