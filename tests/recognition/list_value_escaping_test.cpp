/*
 * Checks two escapers against tables of input and expected output, each run through its own loop.
 * They differ in the ampersand: account values lose it to a blank, while database names keep it as
 * a reference. Both leave ">" alone and write characters outside ASCII as decimal references.
 */
#include "recognition/list_value_escaping.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tw::recognition {
namespace {

struct Case {
  std::string_view input;
  std::string_view expected;
};

TEST(EscapeAccountValue, FollowsTheListEscapingTable) {
  // Rows that mix rules show their order: "&'&" becomes " &apos; " because the blanks go in first,
  // so the ampersand of the new reference survives.
  const Case cases[] = {
      {"Acme Ltd", "Acme Ltd"},
      {"A&B", "A B"},                          // ampersand becomes one blank
      {"O'Neil", "O&apos;Neil"},               //
      {"&'&", " &apos; "},                     //
      {"&amp;", " amp;"},                      // blanking comes before any reference
      {"a<b>c", "a&lt;b>c"},                   //
      {"say \"hi\"", "say &quot;hi&quot;"},    //
      {"tab\there", "tab&#9;here"},            // would otherwise read back as a blank
      {"two\r\nlines", "two&#13;&#10;lines"},  //
      {"caf\xC3\xA9", "caf&#233;"},            // é
      {"5\xE2\x82\xAC", "5&#8364;"},           // €
      {"\xE4\xB8\xAD", "&#20013;"},            // a CJK ideograph
      {"\xF0\x9F\x98\x80", "&#128512;"},       // an emoji outside the BMP: one reference
      {"bad\xFFz", "bad&#65533;z"},            // not UTF-8
      {"", ""},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the printed input tells which
    // row failed.
    EXPECT_EQ(EscapeAccountValue(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(EscapeDatabaseName, EscapesOnlyWhatXmlNeedsAndKeepsTheRest) {
  const Case cases[] = {
      {"C:\\Act\\Sales.dbf", "C:\\Act\\Sales.dbf"},
      {"DSN=Sales;UID=clerk;PWD=;", "DSN=Sales;UID=clerk;PWD=;"},
      {"R&D", "R&amp;D"},
      {"O'Neil", "O&apos;Neil"},
      {"a<b>c", "a&lt;b>c"},
      {"\"q\"", "&quot;q&quot;"},
      {"C:\\M\xC3\xBCller\\x.dbf", "C:\\M&#252;ller\\x.dbf"},
      {"line\n", "line&#10;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeDatabaseName(c.input), c.expected) << "input: " << c.input;
  }
}

}  // namespace
}  // namespace tw::recognition
