// The runtime objects that stand for a LibreOffice document, driven by the
// component's own dispatcher as LibreOffice's tag menu drives it: verb 1
// reads the document's name, path and saved state; verb 8 writes a
// contact's details into the cells of the active sheet.
#include <gtest/gtest.h>

#include <map>

#include "actions/component_thread.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "component_globals.h"
#include "host/document_facade.h"
#include "platform/act/demo_database.h"
#include "platform/file_uri.h"
#include "platform/outlook/journal_file.h"

namespace tw::libreoffice {
namespace {

using automation::Variant;

// Stands in for the host's document and keeps what the component does to it in public fields, so a
// test can prepare and inspect them. An empty file path means never saved, whatever the title
// says.
class FakeDocument : public HostDocument {
 public:
  FakeDocument(DocumentKind kind, std::filesystem::path file) : kind_(kind), file_(std::move(file)) {}

  DocumentKind Kind() const override { return kind_; }
  std::filesystem::path SavedFile() const override { return file_; }
  std::string Title() const override { return "Untitled 1"; }
  bool IsModified() const override { return modified; }
  std::string ActiveSheetName() const override { return "Sheet1"; }
  Variant CellValue(std::string_view address) const override {
    // A cell never written reads as an empty Variant, while one written with "" holds a string.
    // The key is copied because the map looks up by std::string.
    auto found = cells.find(std::string(address));
    return found == cells.end() ? Variant() : found->second;
  }
  void SetCellValue(std::string_view address, const Variant& value) override { cells[std::string(address)] = value; }
  // Appended and not replaced, so a test can check the order of the messages.
  void SetStatusText(std::string_view text) override { status_texts.emplace_back(text); }

  bool modified = false;
  std::map<std::string, Variant> cells;
  std::vector<std::string> status_texts;

 private:
  DocumentKind kind_;
  std::filesystem::path file_;
};

class DocumentFacadeTest : public testing::ComponentThreadTest {
 protected:
  // Takes the same way as a click in the tag menu: the document is wrapped as a host, and the verb
  // reaches it through host.target. The caller keeps its pointer and can inspect the document
  // afterwards.
  void Invoke(int32_t verb, const std::shared_ptr<FakeDocument>& document, const std::string& text) {
    const VerbHost host = MakeVerbHost(document, "LibreOffice");
    NewAction()->InvokeVerb(verb, host.application_name, host.target, nullptr, text, "");
  }

  std::vector<std::filesystem::path> JournalFiles() const {
    std::vector<std::filesystem::path> files;
    // No folder counts as no entries; the directory iterator would throw on it.
    if (!std::filesystem::exists(home / "Journal")) return files;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Journal")) files.push_back(entry.path());
    return files;
  }
};

TEST_F(DocumentFacadeTest, Verb1LinksTheSavedDocumentOrSpreadsheetByItsRealPath) {
  struct Case {
    DocumentKind kind;
    const char* relative_file;
    const char* entry_type;
  };
  const Case cases[] = {
      {DocumentKind::kText, "Angebote 2025/Angebot für Müller.odt", "Microsoft Word"},
      {DocumentKind::kSpreadsheet, "Prices.ods", "Microsoft Excel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative_file);
    // Removes the entry of the case before, so that the count of one below belongs to this case.
    std::filesystem::remove_all(home / "Journal");
    // Only the path is made up; no file is created there, so the link has to come from the name
    // the document reports.
    const std::filesystem::path file = scratch.path() / c.relative_file;
    InApartment([&] {
      Globals().gDbName = "preset";
      Invoke(1, std::make_shared<FakeDocument>(c.kind, file), "Acme");
      EXPECT_TRUE(MessagePrompts().empty());
    });
    const auto files = JournalFiles();
    ASSERT_EQ(files.size(), 1u);
    const auto entry = platform::outlook::ReadJournalFile(files[0]);
    // The summary is the bare file name, "Angebot für Müller.odt" in the first case, while the
    // attachment carries the full path.
    EXPECT_EQ(entry.summary, file.filename().string());
    EXPECT_EQ(entry.type, c.entry_type);
    ASSERT_EQ(entry.attachment_uris.size(), 1u);
    // The first path has blanks and umlauts, so the expected link is made with the same FileUri
    // function and not written out by hand.
    EXPECT_EQ(entry.attachment_uris[0], platform::FileUri(file.string()));
  }
}

TEST_F(DocumentFacadeTest, Verb1OnANeverSavedDocumentAsksForSavingAndLinksNothing) {
  for (DocumentKind kind : {DocumentKind::kText, DocumentKind::kSpreadsheet}) {
    InApartment([&] {
      Globals().gDbName = "preset";
      Invoke(1, std::make_shared<FakeDocument>(kind, std::filesystem::path()), "Acme");
      // Text documents get the same wording, "WorkBook" included. The comparison takes in the
      // whole list, so a second prompt would fail too.
      EXPECT_EQ(MessagePrompts(), std::vector<std::string>{"Please Save WorkBook Before Proceding !"});
    });
    EXPECT_TRUE(JournalFiles().empty());
  }
}

TEST_F(DocumentFacadeTest, Verb8WritesTheContactIntoTheActiveSheetsCells) {
  const std::filesystem::path database = home / "Database" / "Demo.dbf";
  std::filesystem::create_directories(database.parent_path());
  platform::act::CreateDemoDatabase(database, platform::act::DemoUsers::kSingleUser);
  // Made outside the apartment call so that its cells can be read afterwards. It has no file:
  // unlike verb 1, verb 8 works on a document that was never saved.
  auto document = std::make_shared<FakeDocument>(DocumentKind::kSpreadsheet, std::filesystem::path());
  InApartment([&] {
    Globals().gDbName = database.string();
    Invoke(8, document, "Alice Walker");
  });
  // The count covers the two cells not checked by value below and catches a write to a wrong
  // address.
  EXPECT_EQ(document->cells.size(), 6u);
  EXPECT_EQ(document->CellValue("D13"), Variant("Acme Ltd"));
  // The street lines of the address share one cell, joined by blanks.
  EXPECT_EQ(document->CellValue("D14"), Variant("12 Harbour Road Unit 4 Temple Quay"));
  EXPECT_EQ(document->CellValue("D15"), Variant("Bristol"));
  EXPECT_EQ(document->CellValue("F15"), Variant(""));  // no county in the address
  // The status line must be set back at the end, or it would go on saying that work is under way.
  EXPECT_EQ(document->status_texts, (std::vector<std::string>{"Working Please Wait", "Ready"}));
}

TEST_F(DocumentFacadeTest, TheApplicationAnswersOnlyWhatItsDocumentHas) {
  InApartment([&] {
    const VerbHost text = MakeVerbHost(std::make_shared<FakeDocument>(DocumentKind::kText, "/d/a.odt"), "Writer");
    const VerbHost sheet = MakeVerbHost(std::make_shared<FakeDocument>(DocumentKind::kSpreadsheet, ""), "Calc");
    const VerbHost other = MakeVerbHost(std::make_shared<FakeDocument>(DocumentKind::kOther, ""), "Impress");
    // Searched and not compared as a whole, since the verb host builds this name from the
    // document's kind. A kind that is neither text nor spreadsheet leaves the given name
    // unchanged.
    EXPECT_NE(text.application_name.find("Word.Application"), std::string::npos);
    EXPECT_EQ(text.application_name.find("Excel.Application"), std::string::npos);
    EXPECT_NE(sheet.application_name.find("Excel.Application"), std::string::npos);
    EXPECT_EQ(other.application_name, "Impress");

    // Goes down the object chain as a macro would, from the target to its application and on to
    // the document.
    const auto word = automation::CallObject(text.target, "Application");
    const auto document = automation::CallObject(word, "ActiveDocument");
    EXPECT_EQ(automation::Call(document, "Name").ToString(), "a.odt");
    // The folder comes without a separator at its end, so Path, "/" and Name together give
    // FullName.
    EXPECT_EQ(automation::Call(document, "Path").ToString(), "/d");
    EXPECT_EQ(automation::Call(document, "FullName").ToString(), "/d/a.odt");
    try {
      // Has to raise: an empty answer would let a caller go on as if there were a sheet.
      automation::Call(word, "ActiveSheet");
      ADD_FAILURE() << "a text document has no sheet";
    } catch (const automation::AutomationError& error) {
      EXPECT_EQ(error.number(), automation::vberr::kMemberNotSupported);
    }

    const auto excel = automation::CallObject(sheet.target, "Application");
    const auto workbook = automation::CallObject(excel, "ActiveWorkbook");
    // Without a file the name falls back to the title and the path is empty, so the path is what
    // tells a never saved workbook.
    EXPECT_EQ(automation::Call(workbook, "Name").ToString(), "Untitled 1");
    EXPECT_EQ(automation::Call(workbook, "Path").ToString(), "");
    // Saved follows IsModified alone: an untouched new workbook counts as saved although it has no
    // file.
    EXPECT_TRUE(automation::Call(workbook, "Saved").ToBoolean());
  });
}

}  // namespace
}  // namespace tw::libreoffice
