/*
 * Checks that an ODBC query returns typed, complete values and that passwords are masked in
 * diagnostic text. The query tests fill a test source, run SQL through a connection string it
 * supplies and compare the result; the masking tests need no database.
 */
#include "platform/excel/odbc_query.h"

#include <gtest/gtest.h>

#include "platform/odbc_test_source.h"
#include "support/scratch_folder.h"
#include "support/secret_spellings.h"

namespace tw::platform::excel {
namespace {

using automation::Variant;

TEST(MaskPasswordsTest, HidesTheConnectionsPasswordWhereverItAppears) {
  EXPECT_EQ(MaskPasswords("login failed for sekrit42 at host", "DSN=x;PWD=sekrit42"), "login failed for *** at host");
  // The braces quote a password that contains a semicolon, so the value must not end at that
  // semicolon.
  EXPECT_EQ(MaskPasswords("login failed for se;cr", "DSN=x;PWD= {se;cr}"), "login failed for ***");
  EXPECT_EQ(MaskPasswords("a b c", "DSN=x;PWD=b"), "a b c") << "too short to hide in free text";
  for (const std::string& connection : tw::testing::SpelledSecretConnectionStrings()) {
    // Embedding the whole connection string means that the password appears here as the string
    // spells it, quoting included.
    const std::string diagnostics = "[unixODBC] cannot connect with " + connection + " for user ann";
    ASSERT_FALSE(tw::testing::ShowsSecret(MaskPasswords(diagnostics, connection))) << connection;
  }
}

TEST(RunOdbcQueryTest, GivesNumbersTextDatesAndNullsTheirTypes) {
  testing::OdbcTestSource source;
  source.Execute("CREATE TABLE t (n INTEGER, r REAL, s TEXT, d DATE)");
  source.Execute("INSERT INTO t VALUES (7, 2.5, 'caf\xC3\xA9', '2026-12-17')");
  source.Execute("INSERT INTO t VALUES (NULL, NULL, NULL, NULL)");
  // The checks below need the row with 7 first, so that rows[1] is the NULL row.
  QueryResult result = RunOdbcQuery(source.DsnConnection(), "SELECT n, r, s AS label, d FROM t ORDER BY n DESC");
  EXPECT_EQ(result.columns, (std::vector<std::string>{"n", "r", "label", "d"}));
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0][0], Variant(7.0));
  EXPECT_EQ(result.rows[0][1], Variant(2.5));
  EXPECT_EQ(result.rows[0][2], Variant("caf\xC3\xA9"));
  // Dates count days from 12/30/1899, which makes 12/17/2026 day 46373.
  EXPECT_EQ(result.rows[0][3], Variant::Date(46373));  // 12/17/2026
  for (const Variant& value : result.rows[1]) EXPECT_TRUE(value.IsEmpty());
}

TEST(RunOdbcQueryTest, LongTextComesWhole) {
  testing::OdbcTestSource source;
  source.Execute("CREATE TABLE t (s TEXT)");
  // A value cut at a fetch buffer would fail the comparison below.
  std::string long_text(10000, 'q');
  source.Execute("INSERT INTO t VALUES ('" + long_text + "')");
  QueryResult result = RunOdbcQuery(source.DriverConnection(), "SELECT s FROM t");
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0][0], Variant(long_text));
}

}  // namespace
}  // namespace tw::platform::excel
