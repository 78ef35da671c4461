/*
 * Keeps a document's body as one string in which each table is a single kTableMark, with the Table
 * objects in tables_ in the order of their marks, so counting marks turns a position into a table
 * index. Edits pass through Splice, which keeps body, tables and insertion point in step. Reading
 * goes the other way: TextOf expands marks into cell text, while Blocks splits the body for the
 * renderers and for the fingerprint that saved() compares. Members publishes all this to
 * automation callers.
 */
#include "platform/word/word_document.h"

#include <algorithm>
#include <cctype>

#include "automation/apartment.h"
#include "automation/error.h"
#include "platform/file_output.h"
#include "platform/word/word_application.h"
#include "platform/word/word_document_objects.h"
#include "platform/word/word_errors.h"
#include "platform/word/word_export.h"

namespace tw::platform::word {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

namespace {

// Ignores case, so "Report.HTM" counts as HTML. The lambda takes unsigned char because
// std::tolower is undefined for the negative values a plain char may hold.
bool IsHtmlFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".html" || extension == ".htm";
}

// Word's FileFormat values that name a kind the stand-in writes; any other
// leaves the choice to the file's extension.
SaveFormat FormatOf(const Variant& file_format) {
  if (file_format.IsMissing()) return SaveFormat::kByExtension;
  switch (file_format.ToLong()) {
    case 2:  // wdFormatText
    case 3:  // wdFormatTextLineBreaks
    case 4:  // wdFormatDOSText
    case 5:  // wdFormatDOSTextLineBreaks
    case 7:  // wdFormatUnicodeText
      return SaveFormat::kText;
    case 8:   // wdFormatHTML
    case 10:  // wdFormatFilteredHTML
      return SaveFormat::kHtml;
    default:
      return SaveFormat::kByExtension;
  }
}

// Text put into the body: paragraph marks as Word keeps them, and no
// character that would pass for a table.
std::string BodyText(std::string_view text) {
  std::string result = NormalizeParagraphMarks(text);
  // A stray mark would make TablesBefore count a table that tables_ does not hold and shift the
  // lookups after it.
  std::erase(result, Document::kTableMark);
  return result;
}

}  // namespace

Document::Document(std::weak_ptr<Application> application, std::string name)
    : application_(std::move(application)), name_(std::move(name)) {
  // Taken in the constructor body because it reads body_ and tables_, which are declared, and so
  // constructed, after saved_fingerprint_. It makes a new, empty document count as saved.
  saved_fingerprint_ = TextFingerprint(*this);
}

std::string Document::full_name() const { return path_.empty() ? name_ : (path_ / name_).string(); }

std::shared_ptr<Application> Document::application() const {
  std::shared_ptr<Application> application = application_.lock();
  if (!application) {
    automation::Raise(automation::vberr::kAutomationError, kErrorSource,
                      "The object invoked has disconnected from its clients: Word has quit");
  }
  return application;
}

// Counts the marks in [0, position), which is also the index in tables_ of the first table at or
// after position. For "a", "\r", mark, position 2 gives 0 and position 3 gives 1. The position
// must not exceed body_.size().
size_t Document::TablesBefore(size_t position) const {
  return static_cast<size_t>(std::count(body_.begin(), body_.begin() + static_cast<ptrdiff_t>(position), kTableMark));
}

void Document::AppendTableText(const Table& table, std::string& out) const {
  for (int32_t row = 1; row <= table.rows(); ++row) {
    table.ForEachCellOfRow(row, [&](std::string_view text) {
      out += text;
      out += "\r\a";
    });
    out += "\r\a";
  }
}

std::string Document::TextOf(size_t start, size_t end) const {
  start = std::min(start, body_.size());
  end = std::clamp(end, start, body_.size());
  std::string text;
  size_t table_index = TablesBefore(start);
  for (size_t i = start; i < end; ++i) {
    if (body_[i] != kTableMark) {
      text += body_[i];
      continue;
    }
    AppendTableText(*tables_[table_index++], text);
    // The table's own paragraph mark is its last end-of-row mark.
    if (i + 1 < end && body_[i + 1] == '\r') ++i;
  }
  return text;
}

std::string Document::Text() const { return TextOf(0, body_.size()) + "\r"; }

// The blocks hold views into body_ and plain pointers to the tables, so they are valid only until
// the next edit. An empty body gives one empty paragraph; "a", "\r", mark gives the paragraph "a",
// the table and an empty paragraph.
std::vector<Block> Document::Blocks() const {
  std::vector<Block> blocks;
  size_t table_index = 0;
  size_t begin = 0;
  while (true) {
    const size_t mark = std::min(body_.find('\r', begin), body_.size());
    const std::string_view paragraph = std::string_view(body_).substr(begin, mark - begin);
    if (paragraph.size() == 1 && paragraph[0] == kTableMark) {
      blocks.push_back({{}, tables_[table_index++].get()});
    } else {
      blocks.push_back({paragraph, nullptr});
    }
    if (mark == body_.size()) break;
    begin = mark + 1;
  }
  // The document's final paragraph mark always follows the last table.
  if (blocks.back().table) blocks.push_back({});
  return blocks;
}

// The order matters: tables are dropped while the old marks can still be counted, then the text is
// replaced, the seams are mended and the insertion point follows. Putting a table mark at 1 in
// "ab" gives "a", "\r", mark, "\r", "b" and returns {2, 3}, without the added paragraph marks. A
// caller whose text holds a table mark must add the matching table to tables_ itself.
std::pair<size_t, size_t> Document::Splice(size_t start, size_t end, std::string_view text) {
  start = std::min(start, body_.size());
  end = std::clamp(end, start, body_.size());
  const size_t tail_length = body_.size() - end;

  const auto first_removed = tables_.begin() + static_cast<ptrdiff_t>(TablesBefore(start));
  tables_.erase(first_removed, first_removed + std::count(body_.begin() + static_cast<ptrdiff_t>(start),
                                                          body_.begin() + static_cast<ptrdiff_t>(end), kTableMark));
  body_.replace(start, end - start, text);

  // A seam at either edge of the body needs nothing: the start of the body and the implied final
  // mark already bound a paragraph.
  auto needs_paragraph_mark = [this](size_t seam) {
    if (seam == 0 || seam >= body_.size()) return false;
    const char before = body_[seam - 1];
    const char after = body_[seam];
    return (before == kTableMark && after != '\r') || (after == kTableMark && before != '\r');
  };
  size_t text_start = start;
  size_t text_end = start + text.size();
  // The later seam goes first, since an insertion at text_start would shift text_end.
  if (needs_paragraph_mark(text_end)) body_.insert(text_end, 1, '\r');
  if (needs_paragraph_mark(text_start)) {
    body_.insert(text_start, 1, '\r');
    ++text_start;
    ++text_end;
  }

  // The text after end is unchanged, so a point there keeps its distance from the end of the body.
  // A point inside the removed part falls to the start of the new text.
  if (insertion_point_ >= end) {
    insertion_point_ = body_.size() - tail_length + (insertion_point_ - end);
  } else if (insertion_point_ > start) {
    insertion_point_ = text_start;
  }
  return {text_start, text_end};
}

std::pair<size_t, size_t> Document::ReplaceText(size_t start, size_t end, std::string_view text) {
  return Splice(start, end, BodyText(text));
}

void Document::TypeText(std::string_view text) {
  // Splice leaves the point behind any paragraph mark it adds after the text; the end of the text
  // keeps further typing in the same paragraph. Typing "x" at 0 before a table sets 1, where
  // Splice alone gives 2.
  insertion_point_ = ReplaceText(insertion_point_, insertion_point_, text).second;
}

std::shared_ptr<Table> Document::AddTable(size_t start, size_t end, int32_t rows, int32_t columns,
                                          int32_t default_behavior, int32_t auto_fit_behavior) {
  // Built before the body is touched, since the constructor raises on counts out of range.
  auto table = std::make_shared<Table>(rows, columns, default_behavior, auto_fit_behavior);
  const size_t mark = Splice(start, end, std::string_view(&kTableMark, 1)).first;
  // Until the insert below, the body has one mark more than tables_ has tables. TablesBefore does
  // not count the mark at its own position, so it gives the new table's index.
  const size_t index = TablesBefore(mark);
  tables_.insert(tables_.begin() + static_cast<ptrdiff_t>(index), table);
  // Steps over the table mark and its paragraph mark; after a table at the very end there is no
  // such mark, so the point stops at the end of the body.
  insertion_point_ = std::min(mark + 2, body_.size());

  auto& event = automation::Apartment::Current().transcript().Add("word_table_added");
  event.fields.emplace_back("document", Variant(name_));
  event.fields.emplace_back("table", Variant(static_cast<int32_t>(index + 1)));
  event.fields.emplace_back("rows", Variant(rows));
  event.fields.emplace_back("columns", Variant(columns));
  return table;
}

void Document::SaveAs(const std::filesystem::path& file, SaveFormat format) {
  if (file.empty() || !file.has_filename()) {
    automation::Raise(worderr::kInvalidFileName, kErrorSource,
                      "This is not a valid file name: \"" + file.string() + "\"");
  }
  const std::filesystem::path target = std::filesystem::absolute(file).lexically_normal();
  const bool html = format == SaveFormat::kHtml || (format == SaveFormat::kByExtension && IsHtmlFile(target));
  const std::string name = target.filename().string();
  // Comes before the members change, so an error raised here leaves path, name and saved state as
  // they were.
  ReplaceFileAtomically(target, html ? RenderHtml(*this, name) : RenderText(*this), kErrorSource);
  path_ = target.parent_path();
  name_ = name;
  saved_fingerprint_ = TextFingerprint(*this);

  auto& event = automation::Apartment::Current().transcript().Add("word_document_saved");
  event.fields.emplace_back("document", Variant(name_));
  event.fields.emplace_back("path", Variant(target.string()));
  event.fields.emplace_back("format", Variant(html ? "html" : "text"));
}

bool Document::saved() const { return TextFingerprint(*this) == saved_fingerprint_; }

// Call it once the body is filled, because the fingerprint is taken from what the document holds
// at that moment.
void Document::SetOpenedFrom(const std::filesystem::path& file) {
  const std::filesystem::path target = std::filesystem::absolute(file).lexically_normal();
  path_ = target.parent_path();
  name_ = target.filename().string();
  saved_fingerprint_ = TextFingerprint(*this);
}

const MemberTable<Document>& Document::Members() {
  static const MemberTable<Document> table = [] {
    MemberTable<Document> t;
    // Ranges and collections made below share ownership of the document, so it must itself be held
    // by a shared_ptr.
    auto self_ref = [](Document& self) { return std::static_pointer_cast<Document>(self.shared_from_this()); };
    t.Property("Name", [](Document& self, const CallArgs&) { return Variant(self.name_); });
    t.Property("Path", [](Document& self, const CallArgs&) { return Variant(self.path_.string()); });
    t.Property("FullName", [](Document& self, const CallArgs&) { return Variant(self.full_name()); });
    t.Property("Saved", [](Document& self, const CallArgs&) { return Variant(self.saved()); });
    t.Property("Application", [](Document& self, const CallArgs&) { return Variant(self.application()); });
    t.Property("Content", [self_ref](Document& self, const CallArgs&) {
      return Variant(std::make_shared<DocumentRange>(self_ref(self), 0, self.end()));
    });
    t.Property("Tables",
               [self_ref](Document& self, const CallArgs&) { return Variant(std::make_shared<Tables>(self_ref(self))); });
    t.Method(
        "SaveAs", {"FileName", "FileFormat"},
        [](Document& self, const CallArgs& a) {
          self.SaveAs(std::filesystem::path(a[0].ToString()), FormatOf(a[1]));
          return Variant();
        },
        1);
    return t;
  }();
  return table;
}

}  // namespace tw::platform::word
