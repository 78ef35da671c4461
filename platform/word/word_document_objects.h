// The objects through which a document's body is reached: ranges of the
// body (Content, Selection.Range), the Tables collection and the selection.
// Each holds its document; none outlives what it needs.
#pragma once

#include <memory>

#include "automation/member_table.h"
#include "platform/word/word_document.h"

namespace tw::platform::word {

// A part [start, end) of a document's body. Like Word's ranges it grows
// with what InsertAfter and InsertBefore add; unlike them it does not follow
// other edits of the document (it is clamped to the body when used).
class DocumentRange : public automation::Automatable<DocumentRange> {
 public:
  DocumentRange(std::shared_ptr<Document> document, size_t start, size_t end);
  static const automation::MemberTable<DocumentRange>& Members();
  std::string_view TypeName() const override { return "Range"; }

  const std::shared_ptr<Document>& document() const { return document_; }
  size_t start() const { return start_; }
  size_t end() const { return end_; }

 private:
  std::shared_ptr<Document> document_;
  size_t start_, end_;
};

// Document.Tables.
class Tables : public automation::Automatable<Tables> {
 public:
  explicit Tables(std::shared_ptr<Document> document) : document_(std::move(document)) {}
  static const automation::MemberTable<Tables>& Members();
  std::string_view TypeName() const override { return "Tables"; }

 private:
  std::shared_ptr<Document> document_;
};

// The selection of a document's window: an insertion point.
class Selection : public automation::Automatable<Selection> {
 public:
  explicit Selection(std::shared_ptr<Document> document) : document_(std::move(document)) {}
  static const automation::MemberTable<Selection>& Members();
  std::string_view TypeName() const override { return "Selection"; }

 private:
  std::shared_ptr<Document> document_;
};

}  // namespace tw::platform::word
