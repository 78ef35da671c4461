// tagwright import from the command line: good rows land in a new ACT!
// database the component can read, bad rows are refused with file and line,
// and a file that cannot be matched leaves no database at all.
#include <sys/stat.h>

#include <map>

#include <nlohmann/json.hpp>

#include "command_runner.h"
#include "sqlite_file.h"

namespace {

using tw::testing::ShellQuote;

// Writes small CSV files into the scratch folder, imports them into Mine.dbf and checks the
// outcome from several sides. The printed or JSON report tells what was taken and refused, Lookup
// asks the program itself for the contacts, and the last test reads the database with SQL. A bad
// row costs just that row, while a file that cannot be matched or read must fail the run and leave
// the path as it was.
class ImportCommand : public tw::testing::TagwrightRunner {
 protected:
  std::filesystem::path Database() const { return HomePath() / "Mine.dbf"; }
  // The files argument goes in as it is, so its paths must already be quoted, as File and Fifo
  // return them. The text starts with a global option, which lets callers put --json in front.
  std::string Import(const std::string& files) { return "--home " + Home() + " import --database " +
                                                        ShellQuote(Database().string()) + " " + files; }
  std::string File(const std::string& name, const std::string& text) {
    return ShellQuote(WriteFile(name, text).string());
  }
  // Opening a pipe that has no writer normally blocks, so an import that tried to read this one
  // would hang instead of failing.
  std::string Fifo(const std::string& name) {
    const auto path = scratch_.path() / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return ShellQuote(path.string());
  }

  // The contacts the running ACT! program finds whose company begins with
  // `company`, as verb 9 (Lookup ACT!) reports them.
  nlohmann::json Lookup(const std::string& company) {
    // Points the home's lists at the database before asking, so a test may call Lookup without
    // preparing them. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
    // returns a value.
    EXPECT_EQ(Run("--home " + Home() + " lists set-database " + ShellQuote(Database().string())).exit_code, 0);
    auto result = Run("--home " + Home() + " --json invoke 9 --app word --text " + ShellQuote(company));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const auto transcript = nlohmann::json::parse(result.out);
    for (const auto& event : transcript["events"]) {
      if (event["kind"] == "act_lookup") return event;
    }
    // Records the failure without leaving the function, so a null value still has to be returned.
    ADD_FAILURE() << "no act_lookup in " << result.out;
    return {};
  }
};

TEST_F(ImportCommand, TakesGoodRowsRefusesBadOnesAndTheComponentReadsTheResult) {
  const std::string contacts = File("contacts.csv",
                                    "Record_ID,Company,CONTACT,Create_Date\r\n"
                                    "1,\"Fenwick, Hale & Co\",\"Ada \"\"Ace\"\" Fenwick\",3/14/2026\r\n"
                                    "2,Gorse Mill,\"Ben\nGorse\",2026-02-30\r\n"
                                    "3,Gorse Mill,Cara Gorse,2026-01-05 09:30\r\n"
                                    "\r\n"
                                    "4,Too,Many,2026-01-05,extra\r\n");
  // One sale is taken. Contact 2 was refused above, so its sale falls with it; 77 was not in the
  // file, and "ten" fails although contact 3 exists.
  const std::string sales = File("sales.csv",
                                 "contact_id,sale_date,amount,product\n"
                                 "1,2026-03-01,1200.50,Widgets\n"
                                 "2,2026-03-02,99,Refused contact\n"
                                 "77,2026-03-03,10,Nobody\n"
                                 "3,2026-03-04,ten,Bad amount\n");
  auto result = Run(Import("--contacts " + contacts + " --sales " + sales));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("(contacts): 2 taken, 2 refused"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("(sales): 1 taken, 3 refused"), std::string::npos) << result.out;
  // Line numbers count the line break inside Ben's quoted name.
  for (const std::string refusal :
       {"contacts.csv:3: create_date: \"2026-02-30\" is not a date", "contacts.csv:7: 5 fields where the header names 4",
        "sales.csv:3: contact_id: 2 names no imported contact", "sales.csv:4: contact_id: 77 names no imported contact",
        "sales.csv:5: amount: \"ten\" is not a number"}) {
    EXPECT_NE(result.out.find(refusal), std::string::npos) << refusal << "\n" << result.out;
  }
  // The next steps name the home given, so they work as printed.
  const std::string home = "tagwright --home " + HomePath().string() + " ";
  EXPECT_NE(result.out.find(home + "lists set-database " + Database().string()), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(home + "invoke 2"), std::string::npos) << result.out;

  // The beginning of the company is enough for a match. The comma shows that the quoted field
  // stayed whole, and the doubled quotes around Ace come back as single ones.
  const auto fenwick = Lookup("Fenwick, Hale");
  EXPECT_EQ(fenwick["matches"], 1);
  EXPECT_EQ(fenwick["contacts"], "Ada \"Ace\" Fenwick");
  const auto gorse = Lookup("Gorse");
  EXPECT_EQ(gorse["matches"], 1) << "the row with a bad date was imported";
  EXPECT_EQ(gorse["contacts"], "Cara Gorse");
}

TEST_F(ImportCommand, JsonReportListsEachRefusal) {
  const std::string contacts = File("contacts.csv", "company,edit_date\nAcme,1/2/2026\nBrill,13/1/2026\n");
  auto result = Run("--json " + Import("--contacts " + contacts));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto report = nlohmann::json::parse(result.out);
  ASSERT_EQ(report["files"].size(), 1u);
  EXPECT_EQ(report["files"][0]["table"], "contacts");
  EXPECT_EQ(report["files"][0]["taken"], 1);
  EXPECT_EQ(report["files"][0]["refused"], 1);
  ASSERT_EQ(report["refusals"].size(), 1u);
  EXPECT_EQ(report["refusals"][0]["line"], 3);
  EXPECT_EQ(report["database"], Database().string());
}

// Failures that stop the whole import: nothing may be left at the path.
TEST_F(ImportCommand, AFileThatCannotBeMatchedLeavesNoDatabase) {
  // In the second case the contacts file is good and the notes header is not, so rows already
  // accepted must not survive either. The UTF-16 case gives its length of 16 bytes, since a string
  // built from the bare literal would stop at the first NUL.
  const struct {
    const char* name;
    std::string files;
    const char* message;
  } cases[] = {
      {"unknown header", "--contacts " + File("c.csv", "company,fax_number\nAcme,1\n"),
       "unknown column \"fax_number\""},
      {"unknown header in a later file",
       "--contacts " + File("ok.csv", "company\nAcme\n") + " --notes " + File("n.csv", "contact_id,subject\n1,x\n"),
       "known columns: record_id, note_date"},
      {"missing file", "--contacts " + ShellQuote((HomePath() / "absent.csv").string()), "cannot read"},
      {"quote never closed", "--contacts " + File("q.csv", "company\n\"Acme\n"), "never ends"},
      // Latin-1, as an older spreadsheet saves it: "Müller" with a lone 0xFC.
      {"not UTF-8", "--contacts " + File("latin1.csv", "company\r\nAcme\r\nM\xFCller\r\n"),
       "latin1.csv:3: byte 0xFC is not UTF-8"},
      {"UTF-16 without its byte order mark",
       "--contacts " + File("nomark.csv", std::string("c\0o\0m\0p\0a\0n\0y\0\n\0", 16)), "nomark.csv:1: a NUL"},
      {"a FIFO", "--contacts " + Fifo("pipe.csv"), "not a regular file"},
  };
  // The cases share one database path, so a file left by one would also disturb those after it.
  for (const auto& c : cases) {
    auto result = Run(Import(c.files));
    EXPECT_NE(result.exit_code, 0) << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    EXPECT_FALSE(std::filesystem::exists(Database())) << c.name;
    // The home folder may not exist after a failed import. With an error code the iterator is then
    // simply at its end, where the other overload would throw.
    std::error_code no_home;
    for (const auto& entry : std::filesystem::directory_iterator(HomePath(), no_home)) {
      // A partial file beside the database, under its name with a dot in front, counts as left
      // behind too.
      EXPECT_FALSE(entry.path().filename().string().starts_with(".Mine.dbf")) << c.name << ": " << entry.path();
    }
  }
}

TEST_F(ImportCommand, AnExistingFileIsKeptUnlessForced) {
  const std::string first = File("first.csv", "company\nFirstco\n");
  ASSERT_EQ(Run(Import("--contacts " + first)).exit_code, 0);
  const std::string second = File("second.csv", "company\nSecondco\n");
  // The path is taken now, so the import must stop, name the option that overrides this and leave
  // the first contacts readable.
  auto refused = Run(Import("--contacts " + second));
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(Lookup("Firstco")["matches"], 1);

  // A forced import that fails keeps the old database.
  EXPECT_NE(Run(Import("--force --contacts " + File("bad.csv", "nonsense\nx\n"))).exit_code, 0);
  EXPECT_EQ(Lookup("Firstco")["matches"], 1);

  ASSERT_EQ(Run(Import("--force --contacts " + second)).exit_code, 0);
  // Force replaces the database and does not add to it: Firstco is gone once Secondco is in.
  EXPECT_EQ(Lookup("Firstco")["matches"], 0);
  EXPECT_EQ(Lookup("Secondco")["matches"], 1);
}

TEST_F(ImportCommand, ProductsSalesNotesAndActivitiesReferToImportedRecords) {
  // Contact 10 comes twice; the first row keeps the number and Dup is refused. The later files
  // each pair a good row with one bad reference or value: product 6, contact 11 and activity type
  // x.
  const std::string contacts = File("contacts.csv", "record_id,company,contact\n10,Acme,Ann\n10,Dup,Dee\n");
  const std::string products = File("products.csv", "record_id,name,unit_price\n5,Widget,2.5\n");
  const std::string sales = File("sales.csv", "contact_id,product_id,units\n10,5,3\n10,6,1\n");
  const std::string notes = File("notes.csv", "contact_id,note_date,note_type\n10,2026-01-01,100\n11,2026-01-01,100\n");
  const std::string activities =
      File("activities.csv", "contact_id,activity_date,activity_type\n10,2026-02-01,1\n10,2026-02-01,x\n");
  auto result = Run("--json " + Import("--contacts " + contacts + " --products " + products + " --sales " + sales +
                                       " --notes " + notes + " --activities " + activities));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto report = nlohmann::json::parse(result.out);
  // Comparing whole maps also catches a table that is absent from the report or that should not be
  // there. Products are reported under list_entries.
  std::map<std::string, std::pair<int, int>> counts;
  for (const auto& file : report["files"]) counts[file["table"].get<std::string>()] = {file["taken"].get<int>(), file["refused"].get<int>()};
  const std::map<std::string, std::pair<int, int>> expected = {{"contacts", {1, 1}},
                                                               {"list_entries", {1, 0}},
                                                               {"sales", {1, 1}},
                                                               {"notes", {1, 1}},
                                                               {"activities", {1, 1}}};
  EXPECT_EQ(counts, expected) << result.out;
  // The reasons are joined into one text, so the checks do not depend on the order of the
  // refusals.
  std::string reasons;
  for (const auto& refusal : report["refusals"]) reasons += refusal["reason"].get<std::string>() + "\n";
  EXPECT_NE(reasons.find("record_id: 10 is already taken"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("product_id: 6 names no imported product"), std::string::npos) << reasons;
}

// Spreadsheets save "Unicode text" as UTF-16 with a byte order mark, in
// either byte order; the import reads it as the same text.
TEST_F(ImportCommand, Utf16FilesWithAByteOrderMarkImportAsText) {
  const std::u16string text = u"company,contact\r\nM\u00FCller & S\u00F6hne,\u00C5sa\r\n";
  for (const bool big_endian : {false, true}) {
    // Starts with the byte order mark, FE FF for big-endian and FF FE for little-endian.
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
      // Each unit is split by hand, so the test does not depend on the byte order of the machine:
      // 0x00FC gives high 00 and low FC, stored as FC 00 in little-endian.
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      // Building the pair from a list of chars keeps the zero bytes, which a C string would end
      // at.
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    // The second pass finds the first one's database at the same path, hence --force.
    auto result = Run(Import("--force --contacts " + File("utf16.csv", bytes)));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The lookup uses UTF-8, where U+00FC is C3 BC, so a match shows that the text was converted
    // on import.
    const auto found = Lookup("M\xC3\xBCller");
    EXPECT_EQ(found["matches"], 1) << (big_endian ? "big-endian" : "little-endian");
    EXPECT_EQ(found["contacts"], "\xC3\x85sa");
  }
}

// What ACT! cannot hold is refused with its line: whole numbers beyond its
// 32-bit Longs, dates before the year 100.
TEST_F(ImportCommand, ValuesBeyondWhatActStoresAreRefusedWithTheirLine) {
  const std::string contacts = File("contacts.csv",
                                    "record_id,company,create_date\n"
                                    "2147483647,Max,2026-01-01\n"
                                    "2147483648,Over,2026-01-01\n"
                                    "99999999999999999999,Way over,2026-01-01\n"
                                    ",Ancient,0099-12-31\n"
                                    ",Oldest,0100-01-01\n");
  // The contact exists and the units are one below the smallest 32-bit value, -2147483648, so the
  // number alone is at fault.
  const std::string sales = File("sales.csv", "contact_id,units\n2147483647,-2147483649\n");
  auto result = Run("--json " + Import("--contacts " + contacts + " --sales " + sales));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto report = nlohmann::json::parse(result.out);
  std::map<int, std::string> contact_refusals, sale_refusals;
  for (const auto& refusal : report["refusals"]) {
    // Both files have line numbers of their own, so refusals are sorted by file first; in one map
    // a sale's line could overwrite a contact's.
    auto& into = refusal["file"].get<std::string>().ends_with("sales.csv") ? sale_refusals : contact_refusals;
    into[refusal["line"].get<int>()] = refusal["reason"].get<std::string>();
  }
  EXPECT_EQ(contact_refusals.size(), 3u) << result.out;
  // Indexing a std::map with an absent line adds an empty string, so a refusal that did not come
  // fails this check without a crash.
  EXPECT_NE(contact_refusals[3].find("record_id: \"2147483648\" is beyond what ACT! stores"), std::string::npos);
  EXPECT_NE(contact_refusals[4].find("is beyond what ACT! stores"), std::string::npos) << contact_refusals[4];
  EXPECT_NE(contact_refusals[5].find("create_date: \"0099-12-31\" is before the year 100"), std::string::npos)
      << contact_refusals[5];
  EXPECT_NE(sale_refusals[2].find("units: \"-2147483649\" is beyond what ACT! stores"), std::string::npos)
      << sale_refusals[2];
  EXPECT_EQ(Lookup("Max")["matches"], 1);
  EXPECT_EQ(Lookup("Oldest")["matches"], 1);
}

// ACT! fills a sale's product name from its product when only the ID is
// given; an imported sale reads the same in the reports.
TEST_F(ImportCommand, ASaleNamingOnlyItsProductGetsTheProductsName) {
  const std::string contacts = File("contacts.csv", "record_id,company\n1,Acme\n");
  const std::string products = File("products.csv", "record_id,name\n5,Widget\n6,Gadget\n");
  // Sale 1 gives just the product's number and takes the name Widget; sale 2 keeps its own wording
  // although product 6 is called Gadget; sale 3 has no number and keeps its text.
  const std::string sales = File("sales.csv",
                                 "record_id,contact_id,product_id,product\n"
                                 "1,1,5,\n"
                                 "2,1,6,Special gadget\n"
                                 "3,1,,Loose item\n");
  auto result = Run(Import("--contacts " + contacts + " --products " + products + " --sales " + sales));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Reads the stored rows directly, since the name must be in the sales table itself. Rows gives
  // each row as one string with its columns joined by "|".
  tw::testing::SqliteFile database(Database());
  EXPECT_EQ(database.Rows("SELECT record_id, product FROM sales ORDER BY record_id"),
            (std::vector<std::string>{"1|Widget", "2|Special gadget", "3|Loose item"}));
}

}  // namespace
