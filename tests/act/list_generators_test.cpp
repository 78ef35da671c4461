// ExportRegCode and ExportACTCode write the "ZM" list files byte for byte in
// the layout the readers expect, and report every failure in one message box
// instead of to their caller.
#include "taglists/list_generators.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "act/act_home.h"
#include "automation/member_table.h"
#include "component_globals.h"
#include "platform/act/act_schema.h"
#include "recognition/list_files.h"
#include "support/act_database_faults.h"

namespace tw::taglists {
namespace {

using act_testing::Events;
using act_testing::FieldText;
using act_testing::kChris;
using act_testing::kChrisPassword;
using act_testing::LogOnAs;
using automation::ScriptedUserInterface;
using platform::act::DemoUsers;
using testing::ReadBytes;
using testing::WriteBytes;

// The layout's lines, written out here rather than taken from the writer.
const std::vector<std::string> kAccountHead = {
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'",
    "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'",
    "xmlns:rs='urn:schemas-microsoft-com:rowset'",
    "xmlns:z='#RowsetSchema'>",
    "<s:Schema id='RowsetSchema'>",
    "<s:ElementType name='row' content='eltOnly' rs:CommandTimeout='30' rs:ReshapeName='DSRowset1'>",
    "<s:AttributeType name='ACCOUNT_REF' rs:number='1' rs:nullable='true' rs:writeunknown='true'>",
    "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/>",
    "    </s:AttributeType> ",
    "    <s:AttributeType name='ACCOUNT_NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ",
    "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/> ",
    "    </s:AttributeType> ",
    "    <s:extends type='rs:rowbase'/> ",
    "</s:ElementType>",
    "</s:Schema> ",
    "<rs:data>",
};

// The database list shares the account list's head except for three lines, replaced by position:
// [7] lowers ACCOUNT_REF's maximum length from 60 to 8, [9] makes odbc_name the second attribute
// and [10] gives it a maximum length of 250. The indexes count from the "<xml" line at 0, so
// adding or removing a line in kAccountHead means moving them too.
std::vector<std::string> DatabaseHead() {
  std::vector<std::string> head = kAccountHead;
  head[7] = "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='8'/>";
  head[9] = "    <s:AttributeType name='odbc_name' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ";
  head[10] = "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='250'/> ";
  return head;
}

// Joins head, rows and the two closing tags, ending each line with CRLF, the last one included.
// Without rows the tail follows "<rs:data>" directly. The tests compare whole files with this
// text, so a single blank or line end out of place fails them.
std::string ListFile(const std::vector<std::string>& head, const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& line : head) text += line + "\r\n";
  for (const std::string& row : rows) text += row + "\r\n";
  return text + "</rs:data>\r\n</xml>\r\n";
}

std::string ExpectedAccountList(const std::vector<std::string>& rows) { return ListFile(kAccountHead, rows); }
// The one row has the fixed reference ABC. The name is put between the quotes without any
// escaping, so a caller passes it as the file should hold it: an apostrophe would have to arrive
// here as &apos;.
std::string ExpectedDatabaseList(const std::string& odbc_name) {
  return ListFile(DatabaseHead(), {"<z:row ACCOUNT_REF='ABC' odbc_name='" + odbc_name + "'/>"});
}

// The rows of a written account list, without their line ends.
std::vector<std::string> RowLines(const std::string& file) {
  std::vector<std::string> rows;
  // Each search starts two characters after the CRLF found before, so the line ends never become
  // part of a row. Text after the last CRLF is not looked at, and lines that do not begin with the
  // seven characters "<z:row " are head or tail and are passed over.
  for (size_t start = 0, end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    if (file.compare(start, 7, "<z:row ") == 0) rows.push_back(file.substr(start, end - start));
  }
  return rows;
}

// Windows' own file system object, unlike the stand-in, creates (or empties)
// the file when CreateTextFile is called and writes each line as it comes:
// what a generator has written when it fails stays on disk.
class WriteThroughTextStream : public automation::Automatable<WriteThroughTextStream> {
 public:
  // Opening with trunc empties an existing file as soon as the object is made, before the first
  // WriteLine. The binary mode keeps the "\r\n" written below as those two bytes where text mode
  // would translate line ends.
  explicit WriteThroughTextStream(const std::filesystem::path& file) : file_(file, std::ios::binary | std::ios::trunc) {}
  std::string_view TypeName() const override { return "TextStream"; }
  static const automation::MemberTable<WriteThroughTextStream>& Members() {
    // The lambda fills the table on the first call and later calls share it; the language
    // guarantees a single initialization even when runs on different threads get here together.
    static const automation::MemberTable<WriteThroughTextStream> table = [] {
      automation::MemberTable<WriteThroughTextStream> t;
      t.Method("WriteLine", {"Text"}, [](WriteThroughTextStream& s, const automation::CallArgs& a) {
        // The flush puts each line on disk at once, so it is there even when the generator stops
        // before it calls Close.
        s.file_ << a[0].ToString() << "\r\n" << std::flush;
        return automation::Variant();
      });
      t.Method("Close", {}, [](WriteThroughTextStream& s, const automation::CallArgs&) {
        s.file_.close();
        return automation::Variant();
      });
      return t;
    }();
    return table;
  }

 private:
  std::ofstream file_;
};

class WriteThroughFileSystemObject : public automation::Automatable<WriteThroughFileSystemObject> {
 public:
  std::string_view TypeName() const override { return "FileSystemObject"; }
  static const automation::MemberTable<WriteThroughFileSystemObject>& Members() {
    static const automation::MemberTable<WriteThroughFileSystemObject> table = [] {
      automation::MemberTable<WriteThroughFileSystemObject> t;
      // Only FileName has an effect here: the stream empties the file whatever Overwrite says. The
      // second parameter is declared so that a generator can pass it.
      t.Method("CreateTextFile", {"FileName", "Overwrite"},
               [](WriteThroughFileSystemObject&, const automation::CallArgs& a) {
                 return automation::Variant(
                     automation::ObjectRef(std::make_shared<WriteThroughTextStream>(a[0].ToString())));
               });
      return t;
    }();
    return table;
  }
  // Stands in for "Scripting.FileSystemObject" until the next fixture
  // registers the stand-ins again.
  static void Register() {
    // The factory makes a new object at each creation. The class has no state of its own, so what
    // differs between two runs is only the files their streams write.
    automation::ClassRegistry::Instance().Register(
        {"Scripting.FileSystemObject", "{0D43FE01-F093-11CF-8940-00A0C9054228}", "",
         [] { return automation::ObjectRef(std::make_shared<WriteThroughFileSystemObject>()); }});
  }
};

class ListGeneratorsTest : public act_testing::ActHome {
 protected:
  // The generators write under these names, while the recognizer loads its lists from the separate
  // read names. A generated list therefore reaches the recognizer only after a test copies it
  // over.
  std::filesystem::path account_list() const { return recognition::AccountListWrittenPath(home()); }
  std::filesystem::path database_list() const { return recognition::DatabaseListWrittenPath(home()); }

  // The lists the recognizer reads, with content no generator would write.
  void PlaceReadLists() const {
    WriteBytes(recognition::AccountListReadPath(home()), kReadAccounts);
    WriteBytes(recognition::DatabaseListReadPath(home()), kReadDatabase);
  }
  // Needs PlaceReadLists first: it compares both read files with the exact bytes placed there, so
  // a generator that wrote to the read names, or removed those files, would be caught.
  void ExpectReadListsUntouched() const {
    EXPECT_EQ(ReadBytes(recognition::AccountListReadPath(home())), kReadAccounts);
    EXPECT_EQ(ReadBytes(recognition::DatabaseListReadPath(home())), kReadDatabase);
  }

  // A small single-user database with the contacts (company, contact) in
  // that order.
  std::filesystem::path MakeContacts(const std::string& file_name, const std::string& values_sql) const {
    // The values are spliced into the statement as SQL, so a caller doubles the apostrophes inside
    // a text, as in 'O''Hara & Co', and may write NULL. An empty string skips the INSERT, because
    // VALUES with nothing after it is not valid SQL, and leaves a database without contacts.
    const std::filesystem::path path = home() / file_name;
    platform::act::CreateDatabase(path, false, [&](platform::act::Connection& connection) {
      if (!values_sql.empty()) connection.Execute("INSERT INTO contacts (company, contact) VALUES " + values_sql);
    });
    return path;
  }

  static constexpr const char* kReadAccounts = "read account list\r\n";
  static constexpr const char* kReadDatabase = "read database list\r\n";
};

// The five contacts cover what can happen to a field: a company that occurs twice, an apostrophe,
// an ampersand, a "<" with a ">", NULLs and mixed case. One run has to bring all of them through
// in the order they were inserted.
TEST_F(ListGeneratorsTest, ExportRegCodeWritesBothListsWithOneEscapedRowPerContact) {
  const std::filesystem::path database = MakeContacts(
      "Small.dbf",
      "('Acme Ltd', 'Alice Walker'), ('O''Hara & Co', 'Siobhan O''Hara'), ('Acme Ltd', 'Bob & Jo'), "
      "(NULL, NULL), ('UPPER Case', 'Kept <as> is')");
  PlaceReadLists();
  // The old content must be gone afterwards, not appended to or kept in part. Writing this file
  // and the read lists also makes the lists folder, which the generators do not create themselves.
  WriteBytes(account_list(), "an older account list, longer than nothing at all");
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gDbName = database.string();
    ExportRegCode();
    EXPECT_TRUE(Events("message_box").empty());
    // The account list comes first and the database list second. The size is asserted because the
    // two elements are indexed next.
    const auto written = Events("file_written");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(FieldText(written[0], "path"), account_list().string());
    EXPECT_EQ(FieldText(written[1], "path"), database_list().string());
  });
  // An ampersand turns into one blank, so "O'Hara & Co" ends with three blanks in a row before
  // "Co": the two that stood around the sign and its replacement. Apostrophes become &apos; and
  // "<" becomes &lt;, while ">" stays as it is. NULL gives an empty attribute instead of dropping
  // the row, and the repeated Acme Ltd keeps both of its rows.
  EXPECT_EQ(ReadBytes(account_list()),
            ExpectedAccountList({
                "<z:row ACCOUNT_REF='Acme Ltd' ACCOUNT_NAME='Alice Walker'/>",
                "<z:row ACCOUNT_REF='O&apos;Hara   Co' ACCOUNT_NAME='Siobhan O&apos;Hara'/>",
                "<z:row ACCOUNT_REF='Acme Ltd' ACCOUNT_NAME='Bob   Jo'/>",
                "<z:row ACCOUNT_REF='' ACCOUNT_NAME=''/>",
                "<z:row ACCOUNT_REF='UPPER Case' ACCOUNT_NAME='Kept &lt;as> is'/>",
            }));
  EXPECT_EQ(ReadBytes(database_list()), ExpectedDatabaseList(database.string()));
  ExpectReadListsUntouched();
}

TEST_F(ListGeneratorsTest, DatabaseWithoutContactsGivesTheHeadFollowedByTheTail) {
  const std::filesystem::path database = MakeContacts("Empty.dbf", "");
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gDbName = database.string();
    // No list has been placed in this test, so the folder has to be made here; without it the run
    // would end with "Path not found".
    std::filesystem::create_directories(lists());
    ExportRegCode();
    EXPECT_TRUE(Events("message_box").empty());
  });
  EXPECT_EQ(ReadBytes(account_list()), ExpectedAccountList({}));
  EXPECT_EQ(ReadBytes(database_list()), ExpectedDatabaseList(database.string()));
}

// The whole way round: the demo's companies, generated, copied over the read
// names outside the component, load as the recognizer's terms.
TEST_F(ListGeneratorsTest, DemoListsReadBackAsTheRecognizersTermsOnceCopiedOverTheReadNames) {
  const std::filesystem::path demo = MakeDemo(DemoUsers::kSingleUser, "Demo.dbf");
  std::filesystem::create_directories(lists());
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gDbName = demo.string();
    ExportRegCode();
    EXPECT_TRUE(Events("message_box").empty());
  });
  const std::vector<std::string> rows = RowLines(ReadBytes(account_list()));
  // Asserted rather than expected, since rows[3] and rows[5] are read next.
  ASSERT_EQ(rows.size(), 36u);
  EXPECT_EQ(rows[3], "<z:row ACCOUNT_REF='O&apos;Hara Plumbing' ACCOUNT_NAME='Siobhan O&apos;Hara'/>");
  EXPECT_EQ(rows[5], "<z:row ACCOUNT_REF='Baker   Sons' ACCOUNT_NAME='Thomas Baker'/>");

  // This overload of copy_file fails when the target exists, so it also relies on the run having
  // left the read names free.
  std::filesystem::copy_file(account_list(), recognition::AccountListReadPath(home()));
  std::filesystem::copy_file(database_list(), recognition::DatabaseListReadPath(home()));
  std::vector<std::string> terms;
  int32_t term_count = 0;
  recognition::LoadAccountTerms(home(), terms, term_count);
  // Row i of the file arrives as terms[i + 3]: row 3, O'Hara Plumbing, is terms[6]. The 36 rows
  // therefore fill indexes 3 to 38, and 38 is the count expected. Loading also lowers the case and
  // turns &apos; back into an apostrophe, but the blank that replaced an ampersand stays, which is
  // why "müller" and "söhne" are three blanks apart.
  EXPECT_EQ(term_count, 38);
  EXPECT_EQ(terms[3], "acme ltd");
  EXPECT_EQ(terms[5], "müller   söhne gmbh");
  EXPECT_EQ(terms[6], "o'hara plumbing");
  EXPECT_EQ(recognition::LoadDatabaseName(home()), demo.string());
}

TEST_F(ListGeneratorsTest, MultiUserDatabaseAsksForTheUserAndRecordsTheDatabaseTheDialogNamed) {
  const std::filesystem::path team = MakeDemo(DemoUsers::kMultiUser, "Team.dbf");
  std::filesystem::create_directories(lists());
  OnFreshThread([&](ScriptedUserInterface& ui) {
    Globals().gDbName = team.string();
    // The input must be queued before the export, which finds no stored user and so opens the
    // dialog. AllInputUsed then proves that the dialog really appeared and took its answers.
    ui.QueueFormInput("frmODBCLogon", LogOnAs(team, kChris, kChrisPassword));
    ExportRegCode();
    EXPECT_TRUE(ui.AllInputUsed());
    EXPECT_TRUE(Events("message_box").empty());
    EXPECT_TRUE(Globals().gActValidated);
  });
  EXPECT_EQ(RowLines(ReadBytes(account_list())).size(), 36u);
  EXPECT_EQ(ReadBytes(database_list()), ExpectedDatabaseList(team.string()));
}

TEST_F(ListGeneratorsTest, FailedValidationCreatesAndChangesNoFile) {
  const std::filesystem::path team = MakeDemo(DemoUsers::kMultiUser, "Team.dbf");
  WriteBytes(account_list(), "previous account list");
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gDbName = team.string();
    // With a user already stored, validation goes ahead without the dialog, so nothing is queued
    // and the wrong password is what ends the run.
    Globals().gActUser = kChris;
    Globals().gActPassword = "wrong";
    ExportRegCode();
    const auto boxes = Events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(FieldText(boxes[0], "prompt"), "Failed user validation process!!!");
    EXPECT_EQ(FieldText(boxes[0], "buttons"), "OK");
    // The failed validation has an untitled box of its own; errors raised during a run are shown
    // under the title "Error" instead.
    EXPECT_EQ(FieldText(boxes[0], "title"), "");
    EXPECT_TRUE(Events("file_written").empty());
  });
  // Validation comes before any file is created: the older account list keeps its bytes and the
  // database list never comes into being.
  EXPECT_EQ(ReadBytes(account_list()), "previous account list");
  EXPECT_FALSE(std::filesystem::exists(database_list()));
}

TEST_F(ListGeneratorsTest, MissingListsFolderIsReportedOnceAndNothingIsWritten) {
  const std::filesystem::path demo = MakeDemo(DemoUsers::kSingleUser, "Demo.dbf");
  // Both generators have to report the missing folder themselves. Each gets its own fresh thread,
  // so the single message box counted below belongs to that generator alone.
  for (auto generator : {&ExportRegCode, &ExportACTCode}) {
    OnFreshThread([&](ScriptedUserInterface&) {
      Globals().gDbName = demo.string();
      generator();
      const auto boxes = Events("message_box");
      ASSERT_EQ(boxes.size(), 1u);
      // Only the text from the arrow on is checked, since what stands before it is not part of
      // this test.
      EXPECT_NE(FieldText(boxes[0], "prompt").find("-->Path not found"), std::string::npos)
          << FieldText(boxes[0], "prompt");
      EXPECT_EQ(FieldText(boxes[0], "buttons"), "OK");
      EXPECT_EQ(FieldText(boxes[0], "title"), "Error");
    });
    EXPECT_FALSE(std::filesystem::exists(lists()));
  }
}

TEST_F(ListGeneratorsTest, DatabaseThatCannotBeOpenedIsReportedWithTheActErrorAndNothingIsWritten) {
  // Placing both lists makes the folder exist, so the error shown below can only come from opening
  // the database and not from a missing path.
  WriteBytes(account_list(), "previous account list");
  WriteBytes(database_list(), "previous database list");
  WriteBytes(home() / "Notes.dbf", "not an ACT! database");
  // Three ways to fail: a file that does not exist, a file that is not a database, and a
  // connection string where ExportRegCode needs a database file. The last also shows that the
  // message leaves out the password.
  const std::string names[] = {(home() / "Missing.dbf").string(), (home() / "Notes.dbf").string(),
                               "DSN=Sales;UID=clerk;PWD=secret;"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    OnFreshThread([&](ScriptedUserInterface&) {
      Globals().gDbName = name;
      ExportRegCode();
      const auto boxes = Events("message_box");
      ASSERT_EQ(boxes.size(), 1u);
      const std::string prompt = FieldText(boxes[0], "prompt");
      // A result of 0 from rfind with start position 0 means the prompt begins with "ACTOLE-->".
      EXPECT_EQ(prompt.rfind("ACTOLE-->", 0), 0u) << prompt;
      EXPECT_EQ(prompt.find("secret"), std::string::npos) << "a password is never shown";
      EXPECT_EQ(FieldText(boxes[0], "title"), "Error");
      EXPECT_TRUE(Events("file_written").empty());
    });
  }
  EXPECT_EQ(ReadBytes(account_list()), "previous account list");
  EXPECT_EQ(ReadBytes(database_list()), "previous database list");
}

// Reading the contacts fails only once the database is open and the user
// validated: the message names the file, and the lists written before
// survive whichever file system object would have written the new ones.
TEST_F(ListGeneratorsTest, ADamagedDatabaseIsReportedNamingTheFileAndLeavesBothListsAsTheyWere) {
  const std::filesystem::path path =
      MakeContacts("Damaged.dbf", "('Acme Ltd', 'Alice Walker'), ('Baker & Sons', 'Thomas Baker')");
  testing::DamageTable(path, "contacts");
  for (const bool write_through : {false, true}) {
    SCOPED_TRACE(write_through ? "Windows' own file system object" : "the stand-in");
    // Both lists are written afresh in each round, so the second does not depend on what the first
    // left behind.
    WriteBytes(account_list(), "previous account list");
    WriteBytes(database_list(), "previous database list");
    if (write_through) WriteThroughFileSystemObject::Register();
    OnFreshThread([&](ScriptedUserInterface&) {
      Globals().gDbName = path.string();
      ExportRegCode();
      const auto boxes = Events("message_box");
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(FieldText(boxes[0], "prompt"),
                "ACTOLE-->The ACT! database " + path.string() +
                    " is damaged (database disk image is malformed); restore it from a backup copy");
      EXPECT_EQ(FieldText(boxes[0], "title"), "Error");
    });
    EXPECT_EQ(ReadBytes(account_list()), "previous account list");
    EXPECT_EQ(ReadBytes(database_list()), "previous database list");
  }
}

TEST_F(ListGeneratorsTest, ExportActCodeWritesTheDatabaseListAloneWithoutAnyPassword) {
  // The name is written as it stands except for a password: the value after "PWD=" goes, while the
  // key, its semicolon and the other parts stay. An empty name still gives a row, with
  // odbc_name='', and a password that is already empty leaves the string unchanged.
  struct Case {
    std::string gDbName;
    std::string odbc_name;
  } cases[] = {
      {(home() / "Sales.dbf").string(), (home() / "Sales.dbf").string()},
      {"", ""},
      {"DSN=Sales;UID=clerk;PWD=secret;Database=db1;", "DSN=Sales;UID=clerk;PWD=;Database=db1;"},
      {"Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=;", "Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=;"},
  };
  PlaceReadLists();
  // Counting has to start before the first run and goes on over all four cases, so the zero at the
  // end covers each of them.
  const auto act_objects = CountCreations("ACTOLE.DATABASE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gDbName);
    OnFreshThread([&](ScriptedUserInterface&) {
      Globals().gDbName = c.gDbName;
      ExportACTCode();
      EXPECT_TRUE(Events("message_box").empty());
    });
    // The cases write to the same file, so each result is compared before the next run replaces
    // it.
    EXPECT_EQ(ReadBytes(database_list()), ExpectedDatabaseList(c.odbc_name));
  }
  EXPECT_FALSE(std::filesystem::exists(account_list()));
  EXPECT_EQ(act_objects->load(), 0) << "ACT! is not touched";
  ExpectReadListsUntouched();
}

TEST_F(ListGeneratorsTest, AccountListThatCannotBeWrittenEndsTheRunBeforeTheDatabaseList) {
  const std::filesystem::path demo = MakeDemo(DemoUsers::kSingleUser, "Demo.dbf");
  // A folder where the account list belongs cannot be replaced by a file.
  WriteBytes(account_list() / "occupied", "");
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gDbName = demo.string();
    ExportRegCode();
    const auto boxes = Events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    const std::string prompt = FieldText(boxes[0], "prompt");
    EXPECT_NE(prompt.find("-->"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find(account_list().string()), std::string::npos) << prompt;
    EXPECT_EQ(FieldText(boxes[0], "title"), "Error");
  });
  // The account list is written first, so its failure ends the run before the database list is
  // begun.
  EXPECT_FALSE(std::filesystem::exists(database_list()));
  // The one entry allowed is the folder made above; a temporary file left behind by the failed
  // write would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(lists()), {}), 1) << "no stray files";
}

// The database list is the one place gDbName survives between sessions, so
// whatever name it holds must read back the same (less any password).
TEST_F(ListGeneratorsTest, DatabaseListReadsBackAsTheNameItWasWrittenFrom) {
  // None of these databases exists, which does not matter because ExportACTCode never opens one.
  // An ampersand must come back here, unlike in the account list, where it is lost. The third
  // password contains an apostrophe, whose escape &apos; ends in a semicolon: removing the
  // password only after escaping would stop there and leave a second semicolon behind.
  const std::string names[] = {
      "C:\\Act\\O'Hara & Co <2024>.dbf",
      "/srv/act/Müller \"Söhne\".dbf",
      "DSN=Sales;UID=clerk;PWD=s3cr&t';Database=db1;",
  };
  std::filesystem::create_directories(lists());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    OnFreshThread([&](ScriptedUserInterface&) {
      Globals().gDbName = name;
      ExportACTCode();
      EXPECT_TRUE(Events("message_box").empty());
    });
    // From the second name on the read file already exists, and without overwrite_existing the
    // copy would fail.
    std::filesystem::copy_file(database_list(), recognition::DatabaseListReadPath(home()),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string read_back = recognition::LoadDatabaseName(home());
    if (name.starts_with("DSN=")) {
      EXPECT_EQ(read_back, "DSN=Sales;UID=clerk;PWD=;Database=db1;");
    } else {
      EXPECT_EQ(read_back, name);
    }
  }
}

}  // namespace
}  // namespace tw::taglists
