// A Word document: its file identity (Path empty until saved), its body of
// paragraphs and tables, and the insertion point of its selection.
//
// The body is kept as Word keeps a story: text with a paragraph mark "\r"
// between paragraphs, each table standing as one mark character in a
// paragraph of its own. Positions are byte offsets into that text; the
// document's final paragraph mark is implied and never part of a range.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/member_table.h"
#include "platform/word/word_table.h"

namespace tw::platform::word {

class Application;

enum class SaveFormat {
  kByExtension,  // ".html" and ".htm" are HTML, anything else text
  kHtml,
  kText,
};

// One paragraph or one table of the body, in document order.
struct Block {
  std::string_view paragraph;  // without its mark; empty for a table
  const Table* table = nullptr;
};

class Document : public automation::Automatable<Document> {
 public:
  // Stands for the table in the body text. Word itself uses this character
  // for embedded objects; text put into the body loses it.
  static constexpr char kTableMark = '\x01';

  Document(std::weak_ptr<Application> application, std::string name);

  static const automation::MemberTable<Document>& Members();
  std::string_view TypeName() const override { return "Document"; }

  // The folder; empty until the document is saved.
  const std::filesystem::path& path() const { return path_; }
  // "Document1" until saved, then the file name.
  const std::string& name() const { return name_; }
  // The folder and the file name; the name alone until saved.
  std::string full_name() const;
  // Raises Word's error when the application has gone.
  std::shared_ptr<Application> application() const;

  // The whole body as Word's Content.Text gives it: tables as their cells,
  // each followed by "\r\a", each row ended by another "\r\a", and the final
  // paragraph mark.
  std::string Text() const;
  // Word's Text of the part [start, end) of the body.
  std::string TextOf(size_t start, size_t end) const;
  size_t end() const { return body_.size(); }
  std::vector<Block> Blocks() const;
  const std::vector<std::shared_ptr<Table>>& tables() const { return tables_; }

  size_t insertion_point() const { return insertion_point_; }
  void set_insertion_point(size_t position) { insertion_point_ = std::min(position, body_.size()); }
  // Types at the insertion point and leaves it after the text; "\r" or
  // "\n" starts a new paragraph.
  void TypeText(std::string_view text);

  // Replaces [start, end) (clamped to the body) with `text`; tables inside
  // the part are removed. Returns the part the new text occupies.
  std::pair<size_t, size_t> ReplaceText(size_t start, size_t end, std::string_view text);
  // Word's Tables.Add: the table replaces [start, end) and stands in a
  // paragraph of its own; the insertion point moves to the paragraph after
  // it. Records "word_table_added".
  std::shared_ptr<Table> AddTable(size_t start, size_t end, int32_t rows, int32_t columns, int32_t default_behavior,
                                  int32_t auto_fit_behavior);

  // Writes the document to `file` (made absolute) and takes that file as the
  // document's path and name. The file is replaced atomically: a failed save
  // leaves the previous file whole. Raises 75 when the file cannot be
  // written. Records "word_document_saved".
  void SaveAs(const std::filesystem::path& file, SaveFormat format = SaveFormat::kByExtension);

  // Word's Saved: true while the document holds what was last opened or
  // saved (or, never saved, while nothing was typed into it).
  bool saved() const;
  // Where Open found it: takes `file` as its path and name and counts what
  // it holds now as saved, without writing.
  void SetOpenedFrom(const std::filesystem::path& file);

 private:
  // Replaces [start, end) with `text` and keeps every table mark alone in
  // its paragraph by adding paragraph marks at the seams where needed.
  std::pair<size_t, size_t> Splice(size_t start, size_t end, std::string_view text);
  size_t TablesBefore(size_t position) const;
  void AppendTableText(const Table& table, std::string& out) const;

  std::weak_ptr<Application> application_;
  std::string name_;
  std::filesystem::path path_;
  uint64_t saved_fingerprint_ = 0;  // of the body as text when last opened or saved
  std::string body_;
  std::vector<std::shared_ptr<Table>> tables_;  // in the order of their marks
  size_t insertion_point_ = 0;
};

}  // namespace tw::platform::word
