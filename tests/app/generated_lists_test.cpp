// Generating the account list from a person's own database: companies with
// "&" in the name are written with a blank (the format asks it) and so are
// never tagged; the run says which.
#include <gtest/gtest.h>

#include <string>

#include "command_runner.h"

namespace tw::testing {
namespace {

class GeneratedLists : public TagwrightRunner {
 protected:
  // A home whose database has the contacts of `csv` (company,contact lines).
  void HomeWithContacts(const std::string& csv) {
    const std::string database = ShellQuote((scratch_.path() / "own.dbf").string());
    const std::string contacts = ShellQuote(WriteFile("contacts.csv", "company,contact\n" + csv).string());
    ASSERT_EQ(Run("import --force --database " + database + " --contacts " + contacts).exit_code, 0);
    ASSERT_EQ(Run("init --home " + Home()).exit_code, 0);
    ASSERT_EQ(Run("--home " + Home() + " lists set-database " + database).exit_code, 0);
  }
};

TEST_F(GeneratedLists, CompaniesWithAnAmpersandAreNamedOnceEach) {
  HomeWithContacts("Acme & Co,Ann\nBrill,Bob\nAcme & Co,Amy\nQuay & Sons,Quentin\n");
  const CommandResult result = Run("--home " + Home() + " call ExportRegCode");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("2 companies have \"&\" in the name"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(": Acme & Co; Quay & Sons. "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("&amp;"), std::string::npos) << result.err;
  // The list keeps its format: the ampersand became a blank.
  const std::string list = ReadBytes(HomePath() / "Lists" / "AccountsTagZM.xml");
  EXPECT_NE(list.find("ACCOUNT_REF='Acme   Co'"), std::string::npos) << list;
}

TEST_F(GeneratedLists, NoAmpersandNoWarning) {
  HomeWithContacts("Brill,Bob\nCastle,Cid\n");
  const CommandResult result = Run("--home " + Home() + " --json call ExportRegCode");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace tw::testing
