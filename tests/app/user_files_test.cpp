// The user's files under the host: an existing document is opened as it is
// and kept, an input CSV is only read, a file the host would have to replace
// is refused unless --force is given, and a report never replaces a file
// the user named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command_runner.h"

namespace tw::testing {
namespace {

class UserFiles : public TagwrightRunner {
 protected:
  // ASSERT here keeps a test body from running against a home that was never set up.
  void SetUp() override { ASSERT_EQ(Run("init --home " + Home()).exit_code, 0); }

  CommandResult Invoke(const std::string& arguments) { return Run("--home " + Home() + " invoke " + arguments); }
  static std::string Q(const std::filesystem::path& path) { return ShellQuote(path.string()); }
};

TEST_F(UserFiles, AnExistingTextDocumentIsOpenedAsItIsAndLinkedNotReplaced) {
  const auto document = WriteFile("L.doc", "important\n");

  const CommandResult result = Invoke("1 --text Acme --document " + Q(document) + " --json");

  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadBytes(document), "important\n");
  EXPECT_NE(result.out.find("\"attachments\": \"" + document.string() + "\""), std::string::npos) << result.out;
  // The attachment line above shows that the document was linked; the missing "saved" shows that
  // linking did not rewrite it.
  EXPECT_EQ(result.out.find("\"saved\""), std::string::npos) << "nothing changed, so nothing is saved";
}

TEST_F(UserFiles, AFileTheHostCannotOpenIsRefusedAndKeptUnlessForced) {
  const struct {
    const char* name;
    const char* file;
    const char* option;
  } cases[] = {
      {"an HTML document", "Letter.html", "--app word --document"},
      {"a binary Word document", "Letter.doc", "--app word --document"},
      {"an .xlsx workbook", "Prices.xlsx", "--app excel --workbook"},
      {"a CSV file named as the workbook", "Prices.csv", "--app excel --workbook"},
  };
  for (const auto& c : cases) {
    // The length 18 is given because the literal holds NULs: without it the string would end at
    // the first one, after 4 bytes. The 18 are 6 header bytes and the 12 characters of " the
    // user's ", and the file name follows them.
    SCOPED_TRACE(c.name);
    // Bytes no text reader takes: a zip header and NULs, as a real workbook or .doc has.
    const std::string original = std::string("PK\x03\x04\0\0 the user's ", 18) + c.file;
    // The HTML file gets readable markup, so its case does not rest on unreadable bytes. The .csv
    // gets the zip bytes like the rest.
    const auto file = WriteFile(c.file, std::string(c.file).ends_with(".html") ? "<p>mine</p>\n" : original);
    const std::string before = ReadBytes(file);

    // The refused run has to come first: the forced one below changes the file, and both are
    // compared with the same `before`.
    const CommandResult refused = Invoke("1 --text Acme " + std::string(c.option) + " " + Q(file));
    EXPECT_NE(refused.exit_code, 0);
    // The message has to give the person both the way out, --force, and the file it is about.
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(file.string()), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(file), before);

    const CommandResult forced = Invoke("1 --text Acme " + std::string(c.option) + " " + Q(file) + " --force");
    EXPECT_EQ(forced.exit_code, 0) << forced.err;
    EXPECT_NE(ReadBytes(file), before);
  }
}

TEST_F(UserFiles, AnInputCsvIsNeverWritten) {
  // The leading zeros and the CRLF line ends are what a load and save as a sheet could lose, so a
  // rewrite would show in the byte comparison.
  const std::string text = "code,name\r\n007,Bond\r\n";
  const auto csv = WriteFile("codes.csv", text);

  const CommandResult linked = Invoke("1 --app excel --text Acme --csv " + Q(csv));
  EXPECT_EQ(linked.exit_code, 0) << linked.err;
  EXPECT_EQ(ReadBytes(csv), text);

  // Naming the CSV as the workbook too would make the input the place to save. That has to be
  // refused, with the file left as it was.
  const CommandResult same = Invoke("1 --app excel --text Acme --csv " + Q(csv) + " --workbook " + Q(csv));
  EXPECT_NE(same.exit_code, 0);
  EXPECT_NE(same.err.find("only read"), std::string::npos) << same.err;
  EXPECT_EQ(ReadBytes(csv), text);
}

TEST_F(UserFiles, AWorkbookMadeFromACsvIsSavedOnlyWhereTheUserSaid) {
  const std::string text = "code,name\r\n007,Bond\r\n";
  const auto csv = WriteFile("codes.csv", text);
  // This is a path with no file behind it yet, so the run needs no --force.
  const auto workbook = scratch_.path() / "codes.xlsx";

  const CommandResult result = Invoke("1 --app excel --text Acme --csv " + Q(csv) + " --workbook " + Q(workbook));

  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadBytes(csv), text);
  // An .xlsx is a zip archive and so starts with "PK"; CSV text under an .xlsx name would fail
  // here.
  EXPECT_EQ(ReadBytes(workbook).substr(0, 2), "PK");
}

TEST_F(UserFiles, ANewDocumentIsMadeWhereNoFileIs) {
  const auto document = scratch_.path() / "New.txt";

  const CommandResult result = Invoke("1 --text Acme --document " + Q(document));

  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The new document holds the linked text and one line end, and nothing else.
  EXPECT_EQ(ReadBytes(document), "Acme\n");
}

}  // namespace
}  // namespace tw::testing
