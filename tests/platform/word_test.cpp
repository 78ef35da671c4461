/*
 * Checks the Word object model from both sides: by member name, as a script calls it, and through
 * the C++ classes behind it. A test usually adds a document, puts a table at a range or at the
 * selection, edits cells, and compares the document's whole text. In that text a paragraph ends
 * with "\r", a cell with "\r\a", and a table row with one more "\r\a". Further tests cover saving
 * as text and HTML, the transcript, object lifetimes, and the error numbers for refused calls.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/registry.h"
#include "platform/word/word_errors.h"
#include "platform/word/word_export.h"
#include "platform/word/word_stand_in.h"
#include "support/scratch_folder.h"

namespace tw::platform::word {
namespace {

using automation::Call;
using automation::CallObject;
using automation::ObjectRef;
using automation::Variant;
using testing::ErrorRaisedBy;
using testing::ReadBytes;
using testing::ScratchFolder;

// Each test gets its own Application with no document open, so most begin with AddDocument; until
// then Selection and ActiveDocument raise an error.
class WordTest : public ::testing::Test {
 protected:
  // The transcript is shared through the apartment, and tests count its events, so it has to start
  // empty.
  void SetUp() override { automation::Apartment::Current().transcript().Clear(); }

  // A table the component's way: Tables.Add at the selection's range.
  ObjectRef AddTableAtSelection(int32_t rows, int32_t columns) {
    // Needs an open document. The table goes where the selection is at the time of the call, which
    // after typing is behind the typed text.
    ObjectRef range = CallObject(CallObject(word_, "Selection"), "Range");
    ObjectRef tables = CallObject(CallObject(word_, "ActiveDocument"), "Tables");
    return CallObject(tables, "Add", {Variant(range), Variant(rows), Variant(columns), Variant(int32_t{1}),
                                      Variant(int32_t{0})});
  }
  // Writes one cell as the sales report does: Delete, then InsertAfter.
  static void WriteCell(const ObjectRef& table, int32_t row, int32_t column, std::string_view text) {
    // One range serves both calls. Without the Delete, InsertAfter would append to whatever the
    // cell already held.
    ObjectRef range = CallObject(CallObject(table, "Cell", {Variant(row), Variant(column)}), "Range");
    Call(range, "Delete");
    Call(range, "InsertAfter", {Variant(text)});
  }

  // Two handles to one object: word_ gives the C++ methods, and word_object_ is for calls by name
  // and for comparing with a Variant. word_ must be declared first, because the other is
  // initialised from it.
  std::shared_ptr<Application> word_ = Application::Create();
  ObjectRef word_object_ = word_;
  ScratchFolder folder_;
};

TEST_F(WordTest, PathIsEmptyUntilSavedThenNameAndFullNameFollowTheFile) {
  word_->AddDocument("Quote for Acme");
  ObjectRef document = CallObject(word_, "ActiveDocument");
  EXPECT_EQ(Call(document, "Path").ToString(), "");
  EXPECT_EQ(Call(document, "Name").ToString(), "Document1");
  EXPECT_EQ(Call(document, "FullName").ToString(), "Document1");

  const auto file = folder_.path() / "Offers" / "Quote.doc";
  // SaveAs doesn't create missing folders, so the target folder is made here first.
  std::filesystem::create_directories(file.parent_path());
  Call(document, "SaveAs", {Variant(file.string())});

  EXPECT_EQ(Call(document, "Path").ToString(), file.parent_path().string());
  EXPECT_EQ(Call(document, "Name").ToString(), "Quote.doc");
  EXPECT_EQ(Call(document, "FullName").ToString(), file.string());
  // The closing paragraph mark is written as a line feed. The file is plain text in spite of its
  // .doc extension, as the recorded format shows.
  EXPECT_EQ(ReadBytes(file), "Quote for Acme\n");
  const auto saved = automation::Apartment::Current().transcript().OfKind("word_document_saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(*saved[0]->Find("path"), Variant(file.string()));
  EXPECT_EQ(*saved[0]->Find("format"), Variant("text"));
}

TEST_F(WordTest, SaveAsIntoAMissingFolderRaises75AndKeepsTheDocumentUnsaved) {
  word_->AddDocument("x");
  ObjectRef document = CallObject(word_, "ActiveDocument");
  const auto error =
      ErrorRaisedBy([&] { Call(document, "SaveAs", {Variant((folder_.path() / "none" / "a.txt").string())}); });
  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_EQ(Call(document, "Path").ToString(), "");
  // An empty name has its own error, separate from that of a path which can't be written.
  EXPECT_EQ(ErrorRaisedBy([&] { Call(document, "SaveAs", {Variant("")}); }).number(), worderr::kInvalidFileName);
}

TEST_F(WordTest, CellDeleteThenInsertAfterFillsExactlyThatCell) {
  word_->AddDocument("Sales");
  ObjectRef table = AddTableAtSelection(3, 4);
  // Puts text into one cell beforehand, so the loop below also proves that old content is replaced
  // and not added to.
  WriteCell(table, 2, 3, "stale");
  for (int32_t row = 1; row <= 3; ++row) {
    for (int32_t column = 1; column <= 4; ++column) {
      WriteCell(table, row, column, std::to_string(row) + "," + std::to_string(column));
    }
  }
  // Reads the cells from the C++ table and not through the calls that wrote them, so a mistake
  // shared by reading and writing by name would show.
  const Table& written = *word_->active_document()->tables().at(0);
  for (int32_t row = 1; row <= 3; ++row) {
    for (int32_t column = 1; column <= 4; ++column) {
      EXPECT_EQ(written.cell(row, column), std::to_string(row) + "," + std::to_string(column));
    }
  }
  EXPECT_EQ(Call(CallObject(table, "Rows"), "Count"), Variant(int32_t{3}));
  EXPECT_EQ(Call(CallObject(table, "Columns"), "Count"), Variant(int32_t{4}));
  ObjectRef cell = CallObject(CallObject(table, "Cell", {Variant(int32_t{2}), Variant(int32_t{3})}), "Range");
  EXPECT_EQ(Call(cell, "Text").ToString(), "2,3\r\a");  // Word's end-of-cell mark
}

// A cell's range keeps what it needs alive: the table may be gone from the
// document and every other handle dropped.
TEST_F(WordTest, ACellsRangeOutlivesItsCellAndTable) {
  word_->AddDocument();
  // Declared outside the block so that it survives it; the table handle and the temporary cell are
  // gone at the closing brace.
  ObjectRef range;
  {
    ObjectRef table = AddTableAtSelection(2, 2);
    range = CallObject(CallObject(table, "Cell", {Variant(int32_t{2}), Variant(int32_t{1})}), "Range");
  }
  // Deleting the content takes the table out of the document, which leaves the range as the one
  // handle the test still holds on it.
  Call(CallObject(CallObject(word_, "ActiveDocument"), "Content"), "Delete");
  ASSERT_TRUE(word_->active_document()->tables().empty());
  Call(range, "InsertAfter", {Variant("still here")});
  EXPECT_EQ(Call(range, "Text").ToString(), "still here\r\a");
  EXPECT_EQ(range->TypeName(), "Range");
}

// Cells of one row share their storage: editing any cell, in any order, with
// text of any length, leaves every other cell as it was. Checked against a
// plain model over a fixed sequence of random edits.
TEST_F(WordTest, CellEditsInAnyOrderChangeOnlyTheirCell) {
  word_->AddDocument();
  constexpr int32_t kRows = 3, kColumns = 5;
  ObjectRef table = AddTableAtSelection(kRows, kColumns);
  std::vector<std::vector<std::string>> model(kRows, std::vector<std::string>(kColumns));
  const std::string_view texts[] = {"", "a", "Crème brûlée", "line\nbreak", "two\r\nlines", "a longer cell text, past any small buffer"};
  // Drops the "\r" of a CRLF pair and turns "\n" into "\r", so "two\r\nlines" is expected back as
  // "two\rlines", with one mark and not two.
  const auto stored = [](std::string_view text) {  // as Word keeps it: line breaks become paragraph marks
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      kept += text[i] == '\n' ? '\r' : text[i];
    }
    return kept;
  };
  // The seed is fixed and numbers are reduced with %, because the standard defines the output of
  // mt19937 exactly but leaves that of its distributions to each library. The same 400 edits
  // therefore run everywhere. Adding or moving a random() call changes every edit after it.
  std::mt19937 random(7);
  for (int step = 0; step < 400; ++step) {
    const auto row = static_cast<int32_t>(random() % kRows) + 1;
    const auto column = static_cast<int32_t>(random() % kColumns) + 1;
    const std::string_view text = texts[random() % std::size(texts)];
    // Word counts rows and columns from 1 and the model from 0. This is a reference, so the cases
    // below update the model in place.
    std::string& expected = model[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
    ObjectRef range = CallObject(CallObject(table, "Cell", {Variant(row), Variant(column)}), "Range");
    switch (random() % 5) {
      case 0: {
        const Variant deleted = Call(range, "Delete");
        // Delete answers 0 for a cell that was already empty and 1 otherwise, however long the
        // text was. It must be compared before the model is cleared.
        EXPECT_EQ(deleted, Variant(int32_t{expected.empty() ? 0 : 1}));
        expected.clear();
        break;
      }
      case 1: Call(range, "InsertAfter", {Variant(text)}); expected += stored(text); break;
      case 2: Call(range, "InsertBefore", {Variant(text)}); expected.insert(0, stored(text)); break;
      case 3: automation::Put(range, "Text", Variant(text)); expected = stored(text); break;
      // Passes a number where text is expected, so the conversion to text is covered too.
      default: Call(range, "InsertAfter", {Variant(step)}); expected += std::to_string(step); break;
    }
    // Stops at the first mismatch, since later steps would only repeat it. This looks at the
    // edited cell alone; the loops at the end check its neighbours.
    ASSERT_EQ(Call(range, "Text").ToString(), expected + "\r\a") << "step " << step;
  }
  const Table& written = *word_->active_document()->tables().at(0);
  std::string rows_as_text;
  for (int32_t row = 1; row <= kRows; ++row) {
    for (int32_t column = 1; column <= kColumns; ++column) {
      const std::string& expected = model[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
      EXPECT_EQ(written.cell(row, column), expected) << row << "," << column;
      // Builds the expected text of the whole document: a mark after each cell, another after each
      // row, and the final paragraph's "\r" added in the comparison.
      rows_as_text += expected + "\r\a";
    }
    rows_as_text += "\r\a";
  }
  EXPECT_EQ(word_->active_document()->Text(), rows_as_text + "\r");
}

TEST_F(WordTest, CellsOutsideTheTableAndBadSizesRaiseWordsErrors) {
  word_->AddDocument();
  ObjectRef table = AddTableAtSelection(2, 2);
  // The four positions lie one step outside each edge of the 2 by 2 table: row 0, row 3, column 0
  // and column 3.
  for (auto [row, column] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}}) {
    // The copies in the capture list are there because a lambda can't capture structured bindings
    // before C++20.
    const auto cell = [&, row = row, column = column] { CallObject(table, "Cell", {Variant(row), Variant(column)}); };
    EXPECT_EQ(ErrorRaisedBy(cell).number(), worderr::kNoSuchMember) << row << "," << column;
  }
  EXPECT_EQ(ErrorRaisedBy([&] { AddTableAtSelection(0, 2); }).number(), worderr::kValueOutOfRange);
  // Word allows at most 63 columns, so 64 is the first width to be refused.
  EXPECT_EQ(ErrorRaisedBy([&] { AddTableAtSelection(2, 64); }).number(), worderr::kValueOutOfRange);
  // Only the table made at the start may exist; a refused Add must not leave one behind.
  EXPECT_EQ(word_->active_document()->tables().size(), 1u);
}

TEST_F(WordTest, TableGoesAtTheSelectionAndEarlierTablesStayAsTheyWere) {
  word_->AddDocument("Report");
  ObjectRef first = AddTableAtSelection(1, 1);
  WriteCell(first, 1, 1, "first");
  // After the first table is added the selection lies behind it, so this text starts a paragraph
  // there and doesn't run into the cell.
  Call(CallObject(word_, "Selection"), "TypeText", {Variant("Between")});
  ObjectRef second = AddTableAtSelection(1, 2);
  WriteCell(second, 1, 2, "second");

  const auto& document = *word_->active_document();
  // Read in pieces: the first paragraph, a table of one cell with its row end, the typed
  // paragraph, a row with an empty and a filled cell, and the empty paragraph after the last
  // table.
  EXPECT_EQ(document.Text(), "Report\r" "first\r\a\r\a" "Between\r" "\r\a" "second\r\a\r\a" "\r");
  ObjectRef tables = CallObject(CallObject(word_, "ActiveDocument"), "Tables");
  EXPECT_EQ(Call(tables, "Count"), Variant(int32_t{2}));
  // Item hands back the same object that Add returned, so the script's handle stays good after a
  // second table is added.
  EXPECT_EQ(Call(tables, "Item", {Variant(int32_t{1})}), Variant(first));
  const auto added = automation::Apartment::Current().transcript().OfKind("word_table_added");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(*added[1]->Find("table"), Variant(int32_t{2}));
  EXPECT_EQ(*added[1]->Find("columns"), Variant(int32_t{2}));
}

// A table keeps a paragraph of its own wherever the range falls.
TEST_F(WordTest, TableSplitsTheParagraphAtTheRange) {
  // Positions count characters from 0, and a paragraph mark takes one, so 6 in "Hello\rWorld" is
  // the W. The end is exclusive: 2 to 8 removes "llo\rWo" and leaves "He" before the table and
  // "rld" after it.
  struct Case {
    const char* text;
    size_t start, end;
    const char* expected;  // Content.Text after the table is added
  } cases[] = {
      {"Hello", 0, 0, "\r\a\r\a" "Hello\r"},
      {"Hello", 3, 3, "Hel\r" "\r\a\r\a" "lo\r"},
      {"Hello", 5, 5, "Hello\r" "\r\a\r\a" "\r"},
      {"Hello\rWorld", 6, 6, "Hello\r" "\r\a\r\a" "World\r"},
      {"Hello\rWorld", 2, 8, "He\r" "\r\a\r\a" "rld\r"},  // the range is replaced
      {"", 0, 0, "\r\a\r\a" "\r"},
  };
  for (const Case& c : cases) {
    auto document = word_->AddDocument(c.text);
    // The table has a single empty cell, which reads as "\r\a\r\a". Where nothing follows it, an
    // empty paragraph is still kept after it.
    document->AddTable(c.start, c.end, 1, 1, 1, 0);
    EXPECT_EQ(document->Text(), c.expected) << c.text << " at " << c.start << ".." << c.end;
  }
}

TEST_F(WordTest, TypingBesideATableNeverJoinsItsParagraph) {
  auto document = word_->AddDocument("A");
  // Position 1 is the end of "A", so the text becomes "A\r" followed by the table, and the table
  // starts at position 2.
  auto table = document->AddTable(1, 1, 1, 1, 1, 0);
  table->SetCell(1, 1, "cell");
  document->set_insertion_point(2);  // just before the table's mark
  document->TypeText("B");
  // The end lies in the empty paragraph after the table. The line feed in the typed text starts a
  // new paragraph, and D uses the mark that was already there.
  document->set_insertion_point(document->end());
  document->TypeText("C\nD");
  EXPECT_EQ(document->Text(), "A\r" "B\r" "cell\r\a\r\a" "C\r" "D\r");
  ASSERT_EQ(document->tables().size(), 1u);
  EXPECT_EQ(document->tables()[0]->cell(1, 1), "cell");
}

TEST_F(WordTest, ContentRangeTypesAParagraphAndDeletingItRemovesTables) {
  word_->AddDocument();
  ObjectRef content = CallObject(CallObject(word_, "ActiveDocument"), "Content");
  Call(content, "InsertAfter", {Variant("Acme Ltd")});
  // The range's text leaves out the final paragraph mark, which the document's own Text()
  // includes.
  EXPECT_EQ(Call(content, "Text").ToString(), "Acme Ltd");
  EXPECT_EQ(Call(content, "Application"), Variant(word_object_));  // a smart tag target's Application
  AddTableAtSelection(2, 2);
  // Content is fetched again now that the table is there, and not reused from before it was added.
  Call(CallObject(CallObject(word_, "ActiveDocument"), "Content"), "Delete");
  // Deleting everything still leaves one empty paragraph.
  EXPECT_EQ(word_->active_document()->Text(), "\r");
  EXPECT_TRUE(word_->active_document()->tables().empty());
}

TEST_F(WordTest, HtmlSaveEscapesTextAndWritesTablesAsTables) {
  auto document = word_->AddDocument("Tom & Jerry <b>\"Quotes\"</b>");
  auto table = document->AddTable(document->end(), document->end(), 2, 2, 1, 0);
  table->SetCell(1, 1, "<script>alert('x')</script>");
  table->SetCell(2, 2, "a\rb");
  // The extension is in capitals, and the save must still choose HTML.
  const auto file = folder_.path() / "report.HTML";
  document->SaveAs(file);

  const std::string html = ReadBytes(file);
  EXPECT_NE(html.find("<p>Tom &amp; Jerry &lt;b&gt;&quot;Quotes&quot;&lt;/b&gt;</p>"), std::string::npos) << html;
  // Empty cells are written as empty td elements so the columns stay aligned, and the paragraph
  // mark inside the last cell becomes a br.
  EXPECT_NE(html.find("<tr><td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</td><td></td></tr>\n"
                      "<tr><td></td><td>a<br>b</td></tr>"),
            std::string::npos)
      << html;
  // Checks the whole file for an unescaped tag, not just the cell that held it.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("<title>report.HTML</title>"), std::string::npos);
}

TEST_F(WordTest, TextSaveWritesTableRowsWithTabs) {
  auto document = word_->AddDocument("Sales\rReport");
  auto table = document->AddTable(document->end(), document->end(), 2, 3, 1, 0);
  table->SetCell(1, 1, "Product");
  table->SetCell(2, 3, "12.5");
  ObjectRef saved = document;
  const auto file = folder_.path() / "report.htm";
  Call(saved, "SaveAs", {Variant(file.string()), Variant(int32_t{2})});  // wdFormatText wins over the extension
  // Two tabs separate the three cells of a row, even when cells are empty. The last line feed
  // comes from the empty paragraph that follows the table.
  EXPECT_EQ(ReadBytes(file), "Sales\nReport\nProduct\t\t\n\t\t12.5\n\n");
}

TEST_F(WordTest, VisibleAndTablesAreRecorded) {
  auto document = word_->AddDocument();
  auto table = document->AddTable(0, 0, 1, 2, 1, 0);
  table->SetCell(1, 2, "x");
  automation::Put(word_object_, "Visible", Variant(true));
  EXPECT_TRUE(Call(word_object_, "Visible").ToBoolean());
  // Table contents go into the transcript only with this call, so it has to come after the cells
  // are set.
  word_->RecordTables();

  const auto& transcript = automation::Apartment::Current().transcript();
  const auto visible = transcript.OfKind("word_visible");
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(*visible[0]->Find("visible"), Variant(true));
  const auto tables = transcript.OfKind("word_table");
  ASSERT_EQ(tables.size(), 1u);
  const auto& cells = tables[0]->Find("cells")->ArrayValue();
  EXPECT_EQ(cells.rows(), 1);
  EXPECT_EQ(cells.columns(), 2);
  EXPECT_EQ(cells.at(1, 1), Variant(""));
  EXPECT_EQ(cells.at(1, 2), Variant("x"));
  // The field is present only when rows were left out, so its absence means the table is complete.
  EXPECT_EQ(tables[0]->Find("shown_rows"), nullptr);
}

TEST_F(WordTest, ALargeTableIsRecordedByItsFirstRows) {
  auto document = word_->AddDocument();
  auto table = document->AddTable(0, 0, 50001, 6, 1, 0);
  // Fills the last cell that is still recorded: 33 rows of 6 make 198 cells, and a 34th would make
  // 204.
  table->SetCell(33, 6, "last shown");
  table->SetCell(34, 1, "not shown");
  word_->RecordTables();
  const auto tables = automation::Apartment::Current().transcript().OfKind("word_table");
  ASSERT_EQ(tables.size(), 1u);
  // The real row count is recorded even though the cells stop at row 33.
  EXPECT_EQ(*tables[0]->Find("rows"), Variant(int32_t{50001}));
  EXPECT_EQ(*tables[0]->Find("shown_rows"), Variant(int32_t{33}));  // 33 rows of 6 stay within 200 cells
  const auto& cells = tables[0]->Find("cells")->ArrayValue();
  EXPECT_EQ(cells.rows(), 33);
  EXPECT_EQ(cells.at(33, 6), Variant("last shown"));
}

TEST_F(WordTest, ActiveDocumentWithoutADocumentRaises4248) {
  // Asking for the property raises the error itself; it doesn't answer Nothing.
  EXPECT_EQ(ErrorRaisedBy([&] { Call(word_object_, "ActiveDocument"); }).number(), worderr::kNoDocumentOpen);
  EXPECT_EQ(ErrorRaisedBy([&] { Call(word_object_, "Selection"); }).number(), worderr::kNoDocumentOpen);
}

TEST_F(WordTest, DocumentsAddCountAndItemByPositionOrName) {
  ObjectRef documents = CallObject(word_object_, "Documents");
  ObjectRef first = CallObject(documents, "Add");
  ObjectRef second = CallObject(documents, "Add");
  EXPECT_EQ(Call(documents, "Count"), Variant(int32_t{2}));
  EXPECT_EQ(Call(documents, "Item", {Variant(int32_t{1})}), Variant(first));
  // Finds Document2 from a name in lower case, so the lookup ignores case.
  EXPECT_EQ(Call(documents, "Item", {Variant("document2")}), Variant(second));
  EXPECT_EQ(Call(word_object_, "ActiveDocument"), Variant(second));
  EXPECT_EQ(ErrorRaisedBy([&] { Call(documents, "Item", {Variant(int32_t{3})}); }).number(), worderr::kNoSuchMember);
}

TEST_F(WordTest, RangeOfAnotherDocumentOrOfACellIsRefused) {
  auto other = word_->AddDocument("other");
  // Taken while the first document is active. The range stays tied to that document after the next
  // one is added and becomes active.
  ObjectRef other_range = CallObject(CallObject(word_object_, "Selection"), "Range");
  word_->AddDocument("mine");
  ObjectRef tables = CallObject(CallObject(word_object_, "ActiveDocument"), "Tables");
  EXPECT_EQ(ErrorRaisedBy([&] {
              Call(tables, "Add", {Variant(other_range), Variant(int32_t{1}), Variant(int32_t{1})});
            }).number(),
            automation::vberr::kInvalidProcedureCall);
  ObjectRef table = AddTableAtSelection(1, 1);
  ObjectRef cell_range = CallObject(CallObject(table, "Cell", {Variant(int32_t{1}), Variant(int32_t{1})}), "Range");
  // A cell's range belongs to the right document but still can't hold a table, and this is told
  // apart from a foreign range by a different error.
  EXPECT_EQ(ErrorRaisedBy([&] {
              Call(tables, "Add", {Variant(cell_range), Variant(int32_t{1}), Variant(int32_t{1})});
            }).number(),
            automation::vberr::kTypeMismatch);
  // The refused Add must not have put its table into the range's own document either.
  EXPECT_TRUE(other->tables().empty());
}

// Two creations, with the ProgID in different case, must give separate applications. Each test run
// by name thus starts from a hidden Word with no documents and doesn't share state with an earlier
// one.
TEST(WordStandIn, RegistersANewWordForEachCreation) {
  Register(StandInSettings{});
  ObjectRef first = automation::CreateObject("Word.Application");
  ObjectRef second = automation::CreateObject("word.application");
  EXPECT_NE(first, second);
  EXPECT_EQ(first->TypeName(), "Application");
  EXPECT_EQ(Call(CallObject(first, "Documents"), "Count"), Variant(int32_t{0}));
  EXPECT_FALSE(Call(first, "Visible").ToBoolean());
}

}  // namespace
}  // namespace tw::platform::word
