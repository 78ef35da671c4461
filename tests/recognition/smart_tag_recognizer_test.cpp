// The recognizer as Office meets it: constructed from the list files of a
// component folder, committing tags through a site.
#include "recognition/smart_tag_recognizer.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "automation/registry.h"
#include "automation/unicode.h"
#include "component_globals.h"
#include "literal_reference.h"
#include "recognition/list_files.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

// Declared by hand, so these must be kept in step with their definitions: C linkage carries no
// parameter types, and the linker would accept a mismatch.
extern "C" void TagwrightRegisterServer();
extern "C" void TagwrightSetComponentFolder(const char* folder);

namespace tw::recognition {
namespace {

using automation::ObjectRef;
using tw::testing::ErrorRaisedBy;
using tw::testing::ScratchFolder;

// u8string() gives UTF-8 on every platform, where string() on Windows would go through the code
// page. The copy turns char8_t into plain char for the C entry point.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

struct Commit {
  std::string type;
  int32_t position;
  int32_t length;
  ObjectRef bag;
  // The bag is left out because each commit carries its own object, so comparing the pointers
  // would make otherwise equal tags differ.
  bool operator==(const Commit& other) const {
    return type == other.type && position == other.position && length == other.length;
  }
};

// A site that records commits and can be told to fail on the n-th commit.
class RecordingSite : public automation::ISmartTagRecognizerSite {
 public:
  ObjectRef GetNewPropertyBag() override { return std::make_shared<automation::SmartTagPropertyBag>(); }
  void CommitSmartTag(std::string_view type, int32_t start, int32_t length, const ObjectRef& bag) override {
    // Compares with the number of commits already stored, so fail_at counts from zero: 2 refuses
    // the third tag. Raising before push_back keeps the refused tag out of the record.
    if (static_cast<int>(commits.size()) == fail_at) automation::Raise(-2147467259, "Office", "site refused the tag");
    commits.push_back({std::string(type), start, length, bag});
  }
  // Keeps the order of the commits, so comparing spans also checks the order in which tags arrive.
  std::vector<std::pair<int32_t, int32_t>> Spans() const {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const Commit& c : commits) spans.emplace_back(c.position, c.length);
    return spans;
  }
  std::vector<Commit> commits;
  // No size equals -1, so by default every commit is accepted.
  int fail_at = -1;
};

class RecognizerTest : public ::testing::Test {
 protected:
  // Writes both lists, since construction fails if either is missing. Calling it again in one test
  // replaces the lists, because create_directories accepts a folder that is already there.
  void WriteLists(const std::vector<AccountRow>& accounts, const std::string& database = "C:\\Act\\Sales.dbf") {
    std::filesystem::create_directories(home_.path() / "Lists");
    WriteListFile(AccountListReadPath(home_.path()), accounts);
    WriteListFile(DatabaseListReadPath(home_.path()), database);
  }
  // The lists must be on disk before the recognizer is constructed, as that is when the terms are
  // loaded.
  std::vector<std::pair<int32_t, int32_t>> Recognize(const std::vector<AccountRow>& accounts, std::string_view text) {
    WriteLists(accounts);
    SmartTagRecognizerMeridel recognizer(home_.path());
    RecordingSite site;
    recognizer.Recognize(text, 0, 1033, site);
    return site.Spans();
  }
  ScratchFolder home_;
};

using Spans = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(RecognizerTest, MarksTermsIgnoringCaseAndWordBoundaries) {
  EXPECT_EQ(Recognize({{"AB01", ""}}, "Order AB01 and ab01x"), (Spans{{7, 4}, {16, 4}}));
  EXPECT_EQ(Recognize({}, "Link, linkage"), (Spans{{1, 4}, {7, 4}}));
  // The search resumes after the whole match, so "aa" is found at 1 and 3 but not at 2.
  EXPECT_EQ(Recognize({{"aa", ""}}, "aaaa"), (Spans{{1, 2}, {3, 2}}));
}

TEST_F(RecognizerTest, CommitsInSlotOrderThenPositionWithOverlapsAndRepeats) {
  // Built-in words first, then the list in file order; a term listed twice
  // is committed twice; overlapping terms are all committed.
  const Spans spans = Recognize({{"Acme", ""}, {"me L", ""}, {"acme", ""}, {"", ""}}, "acme Link Acme Ltd korvane");
  // In slot order: "korvane" at 20, "link" at 6, "acme" at 1 and 11, "me l" at 3 and 13, then
  // "acme" again for its second row. The empty row adds nothing.
  EXPECT_EQ(spans, (Spans{{20, 7}, {6, 4}, {1, 4}, {11, 4}, {3, 4}, {13, 4}, {1, 4}, {11, 4}}));
}

TEST_F(RecognizerTest, EveryTagHasItsOwnEmptyBagAndTheComponentsType) {
  WriteLists({{"acme", ""}});
  SmartTagRecognizerMeridel recognizer(home_.path());
  RecordingSite site;
  recognizer.Recognize("acme acme", 0, 1033, site);
  // Stops the test here on a wrong count, because the last check indexes both commits.
  ASSERT_EQ(site.commits.size(), 2u);
  for (const Commit& c : site.commits) {
    EXPECT_EQ(c.type, "my-company-com#brisklet");
    EXPECT_EQ(std::dynamic_pointer_cast<automation::SmartTagPropertyBag>(c.bag)->Count(), 0);
  }
  EXPECT_NE(site.commits[0].bag, site.commits[1].bag);
}

TEST_F(RecognizerTest, SiteErrorEndsTheCallKeepingEarlierCommits) {
  WriteLists({{"acme", ""}});
  SmartTagRecognizerMeridel recognizer(home_.path());
  RecordingSite site;
  // Lets the tags at 1 and 6 through and refuses the one at 11.
  site.fail_at = 2;
  auto error = ErrorRaisedBy([&] { recognizer.Recognize("acme acme acme", 0, 1033, site); });
  EXPECT_EQ(error.description(), "site refused the tag");
  EXPECT_EQ(site.Spans(), (Spans{{1, 4}, {6, 4}}));
}

TEST_F(RecognizerTest, PositionsBeyond32767AndAfterWideCharactersCountUtf16Units) {
  // Puts the match at 40001, which a signed 16-bit position could not hold.
  std::string text(40000, 'x');
  text += "acme";
  EXPECT_EQ(Recognize({{"acme", ""}}, text), (Spans{{40001, 4}}));
  // "𐐀" (U+10400) is two UTF-16 units, "é" one.
  EXPECT_EQ(Recognize({{"acme", ""}}, "é𐐀ACME"), (Spans{{4, 4}}));
  // "Ü" takes two bytes in UTF-8 but one UTF-16 unit, so the length is 6 and not 7.
  EXPECT_EQ(Recognize({{"Müller", ""}}, "MÜLLER"), (Spans{{1, 6}}));
}

TEST_F(RecognizerTest, AgreesWithTheLiteralSearchOnRandomMixedCaseText) {
  // The fixed seed and the plain remainders below give the same texts on every run, so a failure
  // can be repeated.
  std::mt19937 random(20261217);
  // Includes letters with awkward case rules: "Σ" has two small forms, and the full lowercase of
  // "İ" is longer than one character. So few letters also make hits, overlaps and duplicate terms
  // frequent.
  const std::vector<std::string> alphabet = {"a", "B", "c", "Ä", "ß", "Σ", "σ", "ς", "İ", "i", " ", "é", "É"};
  // The bound is exclusive: word(4) gives zero to three letters, so empty terms occur too.
  auto word = [&](size_t max) {
    std::string w;
    for (size_t n = random() % max; n > 0; --n) w += alphabet[random() % alphabet.size()];
    return w;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<AccountRow> accounts;
    for (int i = 0; i < 12; ++i) accounts.push_back({word(4), ""});
    const std::string text = word(200);
    WriteLists(accounts);
    SmartTagRecognizerMeridel recognizer(home_.path());
    RecordingSite site;
    recognizer.Recognize(text, 0, 1033, site);

    std::vector<std::u16string> terms;
    // Taking the terms from the recognizer keeps its slot numbers, with slot 0 in place, and
    // brings in the built-in words. This test therefore checks the matching, not the loading.
    for (const std::string_view term : recognizer.terms()) terms.push_back(automation::Utf8ToUtf16(term));
    // Converts to UTF-16 before searching, so that the expected positions count the same units as
    // the commits.
    const auto expected = reference::LiteralRecognize(automation::LowercaseSimple(automation::Utf8ToUtf16(text)), terms);
    Spans expected_spans;
    for (const TermHit& hit : expected) expected_spans.emplace_back(hit.position, hit.length);
    ASSERT_EQ(site.Spans(), expected_spans) << "text: " << text;
  }
}

TEST_F(RecognizerTest, ConstructionLoadsTermsAndOverwritesTheDatabaseName) {
  WriteLists({{"Acme", ""}, {"Acme", ""}}, "C:\\Act\\Sales.dbf");
  // A value set beforehand shows that construction replaces it instead of filling in only an empty
  // one.
  Globals().gDbName = "chosen in the dialog";
  SmartTagRecognizerMeridel recognizer(home_.path());
  // Two built-in words plus two rows: the duplicate counts, the unused slot 0 does not.
  EXPECT_EQ(recognizer.termCount(), 4);
  EXPECT_EQ(recognizer.terms()[1], "korvane");
  EXPECT_EQ(recognizer.terms()[2], "link");
  EXPECT_EQ(recognizer.terms()[3], "acme");
  EXPECT_EQ(Globals().gDbName, "C:\\Act\\Sales.dbf");
}

TEST_F(RecognizerTest, ConstructionFailsWhenAListIsMissing) {
  // Nothing has been written yet, so both lists are missing and the error names the account list.
  auto missing_accounts = ErrorRaisedBy([&] { SmartTagRecognizerMeridel recognizer(home_.path()); });
  EXPECT_EQ(missing_accounts.number(), automation::vberr::kFileNotFound);
  EXPECT_NE(missing_accounts.description().find("AccountsTagKV.xml"), std::string::npos);

  std::filesystem::create_directories(home_.path() / "Lists");
  // An empty account list is enough to move the failure on to the database list. The spelled-out
  // type says which kind of list is written.
  WriteListFile(AccountListReadPath(home_.path()), std::vector<AccountRow>{});
  auto missing_database = ErrorRaisedBy([&] { SmartTagRecognizerMeridel recognizer(home_.path()); });
  EXPECT_NE(missing_database.description().find("OdbcSmartTagKV.xml"), std::string::npos);
}

TEST_F(RecognizerTest, DatabaseNameIsKeptPerThread) {
  WriteLists({}, "first.dbf");
  SmartTagRecognizerMeridel here(home_.path());
  // The temporary thread is joined at once, so the two threads do not touch the list files at the
  // same time.
  std::thread([&] {
    EXPECT_EQ(Globals().gDbName, "");
    WriteLists({}, "second.dbf");
    SmartTagRecognizerMeridel there(home_.path());
    EXPECT_EQ(Globals().gDbName, "second.dbf");
  }).join();
  // Still the first name, although the file now holds the second: the other thread's construction
  // changed only its own copy.
  EXPECT_EQ(Globals().gDbName, "first.dbf");
}

TEST_F(RecognizerTest, IdentityMembers) {
  WriteLists({});
  SmartTagRecognizerMeridel recognizer(home_.path());
  EXPECT_EQ(recognizer.ProgId(), "Orvello.SmartTagRecognizerMeridel");
  EXPECT_EQ(recognizer.Name(1033), "Tessera(Korvane)");
  EXPECT_EQ(recognizer.Desc(0), "Directs users to related Korvane sites");
  EXPECT_EQ(recognizer.SmartTagCount(), 1);
  EXPECT_EQ(recognizer.SmartTagName(1), "my-company-com#brisklet");
  // Tag numbers start at 1, and one outside the range gives an empty name, not an error.
  EXPECT_EQ(recognizer.SmartTagName(0), "");
  EXPECT_EQ(recognizer.SmartTagName(2), "");
  EXPECT_EQ(recognizer.SmartTagDownloadURL(1), "");
}

TEST_F(RecognizerTest, CreatedByProgIdFromTheInstalledFolder) {
  WriteLists({{"acme", ""}});
  TagwrightRegisterServer();
  // CreateObject is given only the ProgID, so the folder has to be set before the object is
  // created.
  TagwrightSetComponentFolder(Utf8(home_.path()).c_str());
  ObjectRef object = automation::CreateObject("Orvello.SmartTagRecognizerMeridel");
  auto recognizer = automation::QueryInterface<automation::ISmartTagRecognizer>(object, "ISmartTagRecognizer");
  RecordingSite site;
  recognizer->Recognize("ACME", 0, 1033, site);
  EXPECT_EQ(site.Spans(), (Spans{{1, 4}}));
  // The lower-case member name shows that calls by name ignore case.
  EXPECT_EQ(automation::Call(object, "smarttagname", {1}).ToString(), "my-company-com#brisklet");
  // The setting lives outside the fixture, so it is replaced here to keep this test's folder from
  // reaching later ones.
  TagwrightSetComponentFolder("");
}

// The folder crosses the C entry point as UTF-8, whatever the system's code
// page: a name outside it must arrive whole.
TEST_F(RecognizerTest, ComponentFolderCrossesTheEntryPointAsUtf8) {
  // The u8 literal fixes the encoding of the name, which mixes Latin, Cyrillic and CJK letters
  // that no single-byte code page holds together. The folder is never created; only its path is
  // compared.
  const std::filesystem::path folder = home_.path() / std::filesystem::path(u8"Ståle Дом 試");
  TagwrightSetComponentFolder(Utf8(folder).c_str());
  EXPECT_EQ(system::ComponentFolder(), folder);
  TagwrightSetComponentFolder("");
}

}  // namespace
}  // namespace tw::recognition
