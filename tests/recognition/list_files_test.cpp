/*
 * These tests cover the account list and the database list, two XML rowset files in a "Lists"
 * folder, both as they are written and as they are loaded. Expected files are built here line by
 * line, from a shared head of 16 lines plus row lines, and compared byte for byte with what the
 * writer makes. For loading, the fixture puts such text at the path the loader reads and looks at
 * the term table, its count or the database name. The rest checks damaged or missing files, failed
 * writes, and random values written and read back.
 */
#include "recognition/list_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "automation/error.h"
#include "recognition/persisted_rowset.h"
#include "support/scratch_folder.h"
#include "support/secret_spellings.h"

namespace tw::recognition {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tw::testing::ErrorRaisedBy;
using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;
namespace vberr = automation::vberr;

// Every line of a list file ends with CR LF, the last one included.
std::string CrLfLines(const std::vector<std::string>& lines) {
  // The ending is added to each line, so an empty vector gives an empty text and not a lone line
  // break.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Lines 1 to 16 of a list file; the kinds differ in lines 8, 10 and 11.
std::vector<std::string> HeadLines(std::string_view line8, std::string_view line10, std::string_view line11) {
  // The indents and the blanks at the ends of some lines are part of the stored layout. The
  // written files are compared byte for byte, so tidying them here would break the tests.
  return {
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'",
      "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'",
      "xmlns:rs='urn:schemas-microsoft-com:rowset'",
      "xmlns:z='#RowsetSchema'>",
      "<s:Schema id='RowsetSchema'>",
      "<s:ElementType name='row' content='eltOnly' rs:CommandTimeout='30' rs:ReshapeName='DSRowset1'>",
      "<s:AttributeType name='ACCOUNT_REF' rs:number='1' rs:nullable='true' rs:writeunknown='true'>",
      std::string(line8),
      "    </s:AttributeType> ",
      std::string(line10),
      std::string(line11),
      "    </s:AttributeType> ",
      "    <s:extends type='rs:rowbase'/> ",
      "</s:ElementType>",
      "</s:Schema> ",
      "<rs:data>",
  };
}

// Both account columns allow 60 characters.
std::vector<std::string> AccountHead() {
  return HeadLines(
      "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/>",
      "    <s:AttributeType name='ACCOUNT_NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ",
      "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/> ");
}

// The first column keeps the name ACCOUNT_REF in the database list too, with 8 characters; the
// connection text is the second column, with 250.
std::vector<std::string> DatabaseHead() {
  return HeadLines(
      "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='8'/>",
      "    <s:AttributeType name='odbc_name' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ",
      "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='250'/> ");
}

// A list file in the stored layout with the given row lines.
std::string ListFile(std::vector<std::string> head, const std::vector<std::string>& rows) {
  // The head is taken by value because it is extended here: the rows follow its last line,
  // "<rs:data>", and the two closing tags come after them.
  head.insert(head.end(), rows.begin(), rows.end());
  head.push_back("</rs:data>");
  head.push_back("</xml>");
  return CrLfLines(head);
}

// Each test gets its own scratch folder, which plays the part of the component folder. The helpers
// write to the paths that are read, not to those the component writes.
class ListFilesTest : public ::testing::Test {
 protected:
  void WriteAccountList(const std::vector<std::string>& rows) {
    WriteBytes(AccountListReadPath(folder_.path()), ListFile(AccountHead(), rows));
  }
  void WriteDatabaseList(const std::vector<std::string>& rows) {
    WriteBytes(DatabaseListReadPath(folder_.path()), ListFile(DatabaseHead(), rows));
  }
  // Every call starts from an empty vector, so what it returns comes from this load alone, while
  // the count is left in term_count_ for the test to check.
  std::vector<std::string> LoadTerms() {
    std::vector<std::string> terms;
    LoadAccountTerms(folder_.path(), terms, term_count_);
    return terms;
  }

  ScratchFolder folder_;
  // Starts at a value no load gives, so a count that was left unset is noticed.
  int32_t term_count_ = -1;
};

// The names for reading end in "KV" and those for writing in "ZM", so a list just written is not
// the one the loaders pick up. Tests that load a written list write it to the read path
// themselves.
TEST_F(ListFilesTest, PathsAreTheListsSubfolderOfTheComponentFolder) {
  const std::filesystem::path home = "/opt/tagwright";
  EXPECT_EQ(AccountListReadPath(home), "/opt/tagwright/Lists/AccountsTagKV.xml");
  EXPECT_EQ(DatabaseListReadPath(home), "/opt/tagwright/Lists/OdbcSmartTagKV.xml");
  EXPECT_EQ(AccountListWrittenPath(home), "/opt/tagwright/Lists/AccountsTagZM.xml");
  EXPECT_EQ(DatabaseListWrittenPath(home), "/opt/tagwright/Lists/OdbcSmartTagZM.xml");
}

TEST_F(ListFilesTest, WrittenAccountListMatchesTheStoredLayoutByteForByte) {
  const auto path = AccountListWrittenPath(folder_.path());
  std::filesystem::create_directories(path.parent_path());
  // The values are picked for their special characters. In an account value "&" becomes a blank,
  // so "Acme & Sons" ends up with three blanks in a row. The apostrophe must be escaped because
  // attributes stand in single quotes, "<" is escaped as well, and ">" stays as it is.
  const std::vector<AccountRow> rows = {{"ACME", "Acme & Sons"}, {"o'neil", "O'Neil <Ltd>"}};

  WriteListFile(path, rows);

  const std::vector<std::string> row_lines = {
      "<z:row ACCOUNT_REF='ACME' ACCOUNT_NAME='Acme   Sons'/>",
      "<z:row ACCOUNT_REF='o&apos;neil' ACCOUNT_NAME='O&apos;Neil &lt;Ltd>'/>",
  };
  EXPECT_EQ(ReadBytes(path), ListFile(AccountHead(), row_lines));
  // An empty list still replaces the earlier file and leaves a complete rowset: the head and
  // closing tags with no row between them.
  WriteListFile(path, std::vector<AccountRow>{});
  EXPECT_EQ(ReadBytes(path), ListFile(AccountHead(), {}));
}

TEST_F(ListFilesTest, WrittenDatabaseListMatchesTheStoredLayoutWithoutThePassword) {
  const auto path = DatabaseListWrittenPath(folder_.path());
  std::filesystem::create_directories(path.parent_path());

  // Unlike in an account value, "&" is kept here and escaped as "&amp;". The value after "PWD=" is
  // dropped while the key and its semicolon stay, and the reference column always holds 'ABC' in
  // this expected row.
  WriteListFile(path, "DSN=R&D;UID=clerk;PWD=s3cret;");

  EXPECT_EQ(ReadBytes(path),
            ListFile(DatabaseHead(), {"<z:row ACCOUNT_REF='ABC' odbc_name='DSN=R&amp;D;UID=clerk;PWD=;'/>"}));
}

TEST_F(ListFilesTest, NoSpellingOfAPasswordReachesTheDatabaseList) {
  // The row line is checked without writing a file, which keeps the long run over all spellings
  // quick; a handful of them go through the file below.
  for (const std::string& name : tw::testing::SpelledSecretConnectionStrings()) {
    ASSERT_FALSE(tw::testing::ShowsSecret(DatabaseRowLine(name))) << name << "\n" << DatabaseRowLine(name);
  }
  const auto path = DatabaseListWrittenPath(folder_.path());
  std::filesystem::create_directories(path.parent_path());
  // The spellings vary the blanks and tabs around the key, its case and its long form. One value
  // in braces contains a semicolon, which does not end it, and one opening brace of another key is
  // never closed.
  for (const char* name : {"DSN=x;Pwd = s3cr", "DSN=x;\tPWD=s3cr", "PWD={s3cr;XyZ9}", "Driver={x;PWD=s3cr;",
                           "DSN=x;Password=s3cr"}) {
    WriteListFile(path, name);
    EXPECT_FALSE(tw::testing::ShowsSecret(ReadBytes(path))) << name;
  }
}

TEST_F(ListFilesTest, AccountTermsFollowDocumentOrderLowerCasedWithColumnNamesInAnyCase) {
  WriteAccountList({
      "<z:row ACCOUNT_REF='ZETA' ACCOUNT_NAME='Zeta'/>",
      "<z:row ACCOUNT_NAME='O&apos;Neil' account_ref='O&apos;NEIL'/>",  // other order, other case
      "<z:row Account_Ref='acme'/>",
      "<z:row ACCOUNT_REF='' ACCOUNT_NAME='no reference'/>",
      "<z:row ACCOUNT_REF='Acme' ACCOUNT_NAME='again'/>",
      "<z:row ACCOUNT_REF='Caf&#201; &amp; Co'/>",
  });

  // The table starts with an empty entry and the two built-in terms, so the rows begin at index 3.
  // A row with an empty reference and a repeated reference keep their entries, which keeps the
  // terms in step with the rows.
  EXPECT_THAT(LoadTerms(),
              ElementsAre("", "korvane", "link", "zeta", "o'neil", "acme", "", "acme", "caf\xC3\xA9 & co"));
  // The count leaves out the empty entry at index 0: nine entries give 8, so it is also the index
  // of the last term.
  EXPECT_EQ(term_count_, 8);
}

TEST_F(ListFilesTest, EmptyAccountListHoldsOnlyTheBuiltInTerms) {
  WriteAccountList({});
  EXPECT_THAT(LoadTerms(), ElementsAre("", "korvane", "link"));
  EXPECT_EQ(term_count_, 2);

  WriteAccountList({"<z:row ACCOUNT_REF='AB01' ACCOUNT_NAME='x'/>"});
  EXPECT_THAT(LoadTerms(), ElementsAre("", "korvane", "link", "ab01"));
  // The second load sets the count anew and does not add to the 2 of the first.
  EXPECT_EQ(term_count_, 3);
}

TEST_F(ListFilesTest, ListsBeyondTheOld16BitLimitLoadWhole) {
  // More rows than 32,767, the largest signed 16-bit number, so an index or count of that width
  // would overflow.
  constexpr int kRows = 40'000;
  std::vector<AccountRow> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back({"REF" + std::to_string(i), "Account " + std::to_string(i)});
  std::filesystem::create_directories(AccountListReadPath(folder_.path()).parent_path());
  WriteListFile(AccountListReadPath(folder_.path()), rows);

  const std::vector<std::string> terms = LoadTerms();

  EXPECT_EQ(term_count_, kRows + 2);
  ASSERT_EQ(terms.size(), size_t{kRows + 3});
  EXPECT_EQ(terms[3], "ref0");
  // Row i lands at index i + 3, so index 32,769, beyond the 16-bit range, holds row 32,766.
  EXPECT_EQ(terms[32'769], "ref32766");
  EXPECT_EQ(terms[kRows + 2], "ref39999");
}

// The list is read through a buffer of a few pages: rows cross its end,
// and a row longer than it is read whole.
TEST_F(ListFilesTest, ARowLongerThanTheReadBufferLoadsWhole) {
  const std::string long_reference(200'000, 'Q');
  std::vector<std::string> rows;
  for (int i = 0; i < 3'000; ++i) rows.push_back("<z:row ACCOUNT_REF='R" + std::to_string(i) + "' ACCOUNT_NAME='n'/>");
  // The long row goes in after R0 to R1499 and becomes row 1,500 counted from zero. The rows
  // behind it move up by one, so R2999 is row 3,000, and the checks on both sides of the long row
  // show that reading goes on correctly after it.
  rows.insert(rows.begin() + 1'500, "<z:row ACCOUNT_REF='" + long_reference + "' ACCOUNT_NAME='&amp;'/>");
  WriteAccountList(rows);

  const std::vector<std::string> terms = LoadTerms();

  ASSERT_EQ(terms.size(), size_t{3 + 3'001});
  EXPECT_EQ(terms[3 + 1'499], "r1499");
  EXPECT_EQ(terms[3 + 1'500], std::string(200'000, 'q'));
  EXPECT_EQ(terms[3 + 3'000], "r2999");
}

TEST_F(ListFilesTest, DatabaseNameIsTheFirstRowsValueUnchanged) {
  WriteDatabaseList({
      "<z:row ACCOUNT_REF='ABC' ODBC_NAME='C:\\Act\\Sales &amp; Co.DBF'/>",
      "<z:row ACCOUNT_REF='ABC' odbc_name='second'/>",
  });
  // Entities are decoded, but letter case and backslashes are kept, whereas account terms are
  // lower-cased. Only the first row counts.
  EXPECT_EQ(LoadDatabaseName(folder_.path()), "C:\\Act\\Sales & Co.DBF");

  WriteDatabaseList({"<z:row ACCOUNT_REF='ABC'/>"});
  EXPECT_EQ(LoadDatabaseName(folder_.path()), "");  // a null value reads as empty text
}

TEST_F(ListFilesTest, Windows1252BytesReadAsTheirCharacters) {
  // "Café" and "€uro" as 8-bit ANSI text, which is not valid UTF-8.
  WriteAccountList({"<z:row ACCOUNT_REF='CAF\xC9' ACCOUNT_NAME='x'/>", "<z:row ACCOUNT_REF='\x80uro'/>"});
  WriteDatabaseList({"<z:row ACCOUNT_REF='ABC' odbc_name='C:\\M\xFCller.dbf'/>"});

  // The bytes are turned into characters before lower-casing: 0xC9 is a capital É and comes out as
  // the two UTF-8 bytes of é. 0x80 is the euro sign in Windows-1252 only; in Latin-1 it is a
  // control code.
  EXPECT_THAT(LoadTerms(), ElementsAre("", "korvane", "link", "caf\xC3\xA9", "\xE2\x82\xACuro"));
  EXPECT_EQ(LoadDatabaseName(folder_.path()), "C:\\M\xC3\xBCller.dbf");
}

// Files in the layout the component writes are read in one pass; any other
// well-formed file through a document. Both must give the same rows: the
// same list, changed in ways each of which leaves the written layout.
TEST_F(ListFilesTest, OtherLayoutsOfTheSameRowsReadAlike) {
  const std::vector<std::string> rows = {
      "<z:row ACCOUNT_REF='O&apos;Neil &amp; &lt;Co&gt; &quot;x&quot;' ACCOUNT_NAME='a'/>",
      "<z:row account_ref='Caf\xC3\xA9 > 1' ACCOUNT_NAME='b'/>",
      "<z:row ACCOUNT_NAME='c' ACCOUNT_REF=''/>",
  };
  const std::vector<std::string> expected = {"", "korvane", "link", "o'neil & <co> \"x\"", "caf\xC3\xA9 > 1", ""};
  const std::string stored = ListFile(AccountHead(), rows);
  // Each variant starts from the untouched stored text and changes only the first place where the
  // given text occurs. The text must occur, since replacing at a position that was not found
  // throws.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = stored;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  std::string lf_lines = stored;
  std::erase(lf_lines, '\r');
  // The first variant is the written layout itself, the others each depart from it in one way:
  // line ends, quotes, an extra blank, a numeric reference, a comment, a raw tab, or no line break
  // at the end. The tab changes only an account name, which is not a term, so the expected terms
  // stay the same.
  const std::string variants[] = {
      stored,
      lf_lines,
      replaced("ACCOUNT_NAME='b'", "ACCOUNT_NAME=\"b\""),
      replaced("ACCOUNT_NAME='c' ", "ACCOUNT_NAME='c'  "),
      replaced("&amp;", "&#38;"),
      replaced("<z:row ACCOUNT_NAME='c'", "<!-- c --><z:row ACCOUNT_NAME='c'"),
      replaced("ACCOUNT_NAME='a'", "ACCOUNT_NAME='a\tb'"),
      replaced("\r\n</xml>\r\n", "\r\n</xml>"),
  };
  for (const std::string& text : variants) {
    WriteBytes(AccountListReadPath(folder_.path()), text);
    EXPECT_EQ(LoadTerms(), expected) << text;
  }
}

enum class List { kAccount, kDatabase };

// What lies at the read name: a file with `file_text`, a folder, a FIFO, or
// nothing.
struct ReadFailure {
  const char* name;
  List list = List::kAccount;
  // Empty text and no text are different cases: the first makes a file of zero bytes, the second
  // leaves the path without a file.
  std::optional<std::string> file_text = std::nullopt;
  bool folder_in_the_way = false;
  bool fifo_in_the_way = false;
  int32_t number = 0;
  // Pieces that must each occur somewhere in the message, so the rest of its wording can change
  // freely.
  std::vector<std::string> description_parts;
};

// GoogleTest finds this by the parameter's type and prints the short name instead of the raw
// contents of the struct.
void PrintTo(const ReadFailure& failure, std::ostream* out) { *out << failure.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ListFileReadFailureTest : public ListFilesTest, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(ListFileReadFailureTest, RaisesTheRightNumberNamingTheFileAndTheFault) {
  const ReadFailure& failure = GetParam();
  const bool database = failure.list == List::kDatabase;
  const auto path = database ? DatabaseListReadPath(folder_.path()) : AccountListReadPath(folder_.path());
  // This makes a folder at the full path of the list file itself, not just its parent folders.
  if (failure.folder_in_the_way) std::filesystem::create_directories(path);
  if (failure.fifo_in_the_way) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFO at a path of the file system";
#else
    std::filesystem::create_directories(path.parent_path());
    // mkfifo does not create parent folders, so they are made first.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
#endif
  }
  if (failure.file_text) WriteBytes(path, *failure.file_text);

  const automation::AutomationError error = ErrorRaisedBy([&] {
    if (database) {
      LoadDatabaseName(folder_.path());
    } else {
      LoadTerms();
    }
  });

  EXPECT_EQ(error.number(), failure.number);
  EXPECT_EQ(error.source(), "Tagwright");
  // The path must stand in double quotes in the message, whichever way the load fails.
  EXPECT_THAT(error.description(), HasSubstr("\"" + path.string() + "\""));
  for (const std::string& part : failure.description_parts) EXPECT_THAT(error.description(), HasSubstr(part));
}

// A missing file, something that is not a regular file, text that is no rowset, a list without a
// row and a missing reference have different error numbers. Positions count from 1: in "  <z:row
// ACCOUNT_REF='a' / >" the slash is column 26 and the blank that may not follow it is column 27.
// In the 8-bit case the closing quote is column 23 and the control character column 24; counting
// each letter as two UTF-8 bytes would give 26. "row 2" also counts from 1.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ListFileReadFailureTest,
    ::testing::Values(
        ReadFailure{.name = "MissingAccountList",
                    .number = vberr::kFileNotFound,
                    .description_parts = {"does not exist", "tagwright init"}},
        ReadFailure{.name = "MissingDatabaseList",
                    .list = List::kDatabase,
                    .number = vberr::kFileNotFound,
                    .description_parts = {"does not exist"}},
        ReadFailure{.name = "Unreadable",
                    .folder_in_the_way = true,
                    .number = vberr::kPathFileAccess,
                    .description_parts = {"a folder"}},
        // Read without waiting for a writer that never comes.
        ReadFailure{.name = "Fifo",
                    .fifo_in_the_way = true,
                    .number = vberr::kPathFileAccess,
                    .description_parts = {"FIFO", "not a regular file"}},
        ReadFailure{.name = "FifoAsDatabaseList",
                    .list = List::kDatabase,
                    .fifo_in_the_way = true,
                    .number = vberr::kPathFileAccess,
                    .description_parts = {"FIFO"}},
        ReadFailure{.name = "NotWellFormed",
                    .file_text = "<xml>\r\n<rs:data>\r\n  <z:row ACCOUNT_REF='a' / >\r\n</rs:data></xml>\r\n",
                    .number = vberr::kRowsetFormat,
                    .description_parts = {"not well-formed", "line 3, column 27"}},
        // Columns count characters: the two 8-bit letters are one column each.
        ReadFailure{.name = "NotWellFormedAfter8BitText",
                    .file_text = "<xml>\r\n<rs:data>\r\n<z:row ACCOUNT_REF='\xE9\xE9'\x01/>",
                    .number = vberr::kRowsetFormat,
                    .description_parts = {"line 3, column 24"}},
        ReadFailure{.name = "EmptyFile",
                    .list = List::kDatabase,
                    .file_text = "",
                    .number = vberr::kRowsetFormat,
                    .description_parts = {"not well-formed", "No document element"}},
        ReadFailure{.name = "NotARowset",
                    .file_text = "<xml><data><z:row ACCOUNT_REF='a'/></data></xml>",
                    .number = vberr::kRowsetFormat,
                    .description_parts = {"not a persisted rowset"}},
        ReadFailure{.name = "DatabaseListWithoutRow",
                    .list = List::kDatabase,
                    .file_text = ListFile(DatabaseHead(), {}),
                    .number = vberr::kNoCurrentRecord,
                    .description_parts = {"no row"}},
        ReadFailure{
            .name = "AccountRowWithoutReference",
            .file_text = ListFile(AccountHead(), {"<z:row ACCOUNT_REF='a'/>", "<z:row ACCOUNT_NAME='b'/>"}),
            .number = vberr::kInvalidUseOfNull,
            .description_parts = {"row 2", "ACCOUNT_REF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFilesTest, FailedLoadLeavesTheTermTableAsItWas) {
  std::vector<std::string> terms = {"kept"};
  int32_t term_count = 7;
  // The first row is good and the second has no reference, so the load fails after it has already
  // read a term. The caller's vector and count may therefore change only once the whole file has
  // been read.
  WriteAccountList({"<z:row ACCOUNT_REF='a'/>", "<z:row/>"});

  EXPECT_THROW(LoadAccountTerms(folder_.path(), terms, term_count), automation::AutomationError);
  EXPECT_THAT(terms, ElementsAre("kept"));
  EXPECT_EQ(term_count, 7);
}

TEST_F(ListFilesTest, FailedWriteKeepsThePreviousList) {
  class RefusingFileSystem final : public system::FileSystem {
   public:
    // The very first step of a write fails, before there is any temporary file.
    std::error_code NewTemporaryFileBeside(const std::filesystem::path&, std::filesystem::path&,
                                           std::unique_ptr<system::WritableFile>&) override {
      return std::make_error_code(std::errc::read_only_file_system);
    }
    // The remaining steps report success without doing anything, so the error the test sees can
    // come only from the refused temporary.
    std::error_code RenameFile(const std::filesystem::path&, const std::filesystem::path&) override {
      return {};
    }
    std::error_code LinkFile(const std::filesystem::path&, const std::filesystem::path&) override { return {}; }
    std::error_code RemoveFile(const std::filesystem::path&) override { return {}; }
  } refusing;
  const auto path = DatabaseListWrittenPath(folder_.path());
  WriteBytes(path, "previous list");

  const automation::AutomationError error =
      ErrorRaisedBy([&] { WriteListFile(path, "C:\\new.dbf", refusing); });

  EXPECT_EQ(error.number(), vberr::kPathFileAccess);
  EXPECT_THAT(error.description(), HasSubstr(path.string()));
  EXPECT_EQ(ReadBytes(path), "previous list");
}

// Any character a value may hold comes back from the file unchanged, except
// that an account value's "&" comes back as a blank.
TEST_F(ListFilesTest, WrittenValuesReadBackUnchanged) {
  // The pieces include characters that XML escapes, line breaks that an XML parser would otherwise
  // normalise in attributes, and UTF-8 characters of two, three and four bytes. Text that merely
  // looks like an entity, such as "&#65;", must come back as those five characters and not as "A".
  const std::vector<std::string> alphabet = {"a",
                                             "Z",
                                             "0",
                                             " ",
                                             "&",
                                             "'",
                                             "<",
                                             ">",
                                             "\"",
                                             "\t",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             ";",
                                             "=",
                                             "{",
                                             "}",
                                             "\x7F",
                                             "\xC3\xA9",
                                             "\xC3\x89",
                                             "\xE2\x82\xAC",
                                             "\xE4\xB8\xAD",
                                             "\xF0\x9F\x98\x80",
                                             "&apos;",
                                             "&#65;",
                                             "]]>"};
  // The fixed seed repeats the same values on each run with the same library, so a failure can be
  // reproduced.
  std::mt19937 random(20240607);
  const auto random_value = [&] {
    std::string value;
    // The length counts pieces, not bytes, and zero gives an empty value.
    const int length = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < length; ++i) {
      value += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
    }
    return value;
  };
  // This mirrors what the account writer does to "&", so "&apos;" is expected back as a blank
  // followed by "apos;".
  const auto blanked = [](std::string value) {
    for (char& c : value) {
      if (c == '&') c = ' ';
    }
    return value;
  };
  std::vector<AccountRow> rows;
  for (int i = 0; i < 300; ++i) rows.push_back({random_value(), random_value()});
  const auto account_path = AccountListWrittenPath(folder_.path());
  std::filesystem::create_directories(account_path.parent_path());

  WriteListFile(account_path, rows);

  const std::string written = ReadBytes(account_path);
  // The file holds only ASCII bytes, so other characters must be written as character references.
  // It then reads the same whether its bytes are taken for UTF-8 or for Windows-1252.
  EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char c) { return (c & 0x80) == 0; }));
  // The rowset is read directly because the term loader would lower-case the references and leave
  // out the names.
  const PersistedRowset rowset(account_path);
  // Stops the test on a wrong count, so the loop below does not ask for rows that are not there.
  ASSERT_EQ(rowset.row_count(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowset.Value(i, "ACCOUNT_REF"), blanked(rows[i].reference)) << "row " << i;
    EXPECT_EQ(rowset.Value(i, "ACCOUNT_NAME"), blanked(rows[i].name)) << "row " << i;
  }

  const auto database_path = DatabaseListWrittenPath(folder_.path());
  for (int i = 0; i < 50; ++i) {
    std::string name = random_value();
    std::erase(name, '=');  // with no key, nothing is taken for a password
    WriteListFile(database_path, name);
    // The value is compared as it was made, without blanking, because the database list keeps "&".
    EXPECT_EQ(PersistedRowset(database_path).Value(0, "odbc_name"), name);
  }
}

}  // namespace
}  // namespace tw::recognition
