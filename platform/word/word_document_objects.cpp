/*
 * Gives automation callers ranges, the Tables collection and the selection, all of which share
 * ownership of a Document and pass edits on to it. A range keeps its own two offsets and renews
 * them from the part that ReplaceText returns, because the document may clamp the request or add
 * paragraph marks around the text. The selection stores no position: it reads and moves the
 * document's insertion point, so separate Selection objects on one document act alike.
 */
#include "platform/word/word_document_objects.h"

#include <algorithm>
#include <tuple>

#include "automation/error.h"
#include "platform/word/word_application.h"
#include "platform/word/word_errors.h"

namespace tw::platform::word {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

// An end before start is raised to start, so the range is empty rather than reversed.
DocumentRange::DocumentRange(std::shared_ptr<Document> document, size_t start, size_t end)
    : document_(std::move(document)), start_(start), end_(std::max(start, end)) {}

const MemberTable<DocumentRange>& DocumentRange::Members() {
  static const MemberTable<DocumentRange> table = [] {
    MemberTable<DocumentRange> t;
    t.Property(
        "Text", [](DocumentRange& self, const CallArgs&) { return Variant(self.document_->TextOf(self.start_, self.end_)); },
        [](DocumentRange& self, const CallArgs&, const Variant& value) {
          // The range then covers the new text: [0, 5) set to "Hi" in a plain paragraph becomes
          // [0, 2).
          std::tie(self.start_, self.end_) = self.document_->ReplaceText(self.start_, self.end_, value.ToString());
        });
    t.Method("InsertAfter", {"Text"}, [](DocumentRange& self, const CallArgs& a) {
      const auto [start, end] = self.document_->ReplaceText(self.end_, self.end_, a[0].ToString());
      // An empty range takes the returned start, so that a paragraph mark added before the text
      // stays outside it. With a body of one table, "x" inserted into the range [1, 1) lands at
      // [2, 3). A range that already held something keeps its start.
      if (self.start_ == self.end_) self.start_ = start;
      self.end_ = end;
      return Variant();
    });
    t.Method("InsertBefore", {"Text"}, [](DocumentRange& self, const CallArgs& a) {
      // Measured before the edit, as the old content moves behind the new text. In plain text,
      // "abc" put before [3, 5) gives [3, 8).
      const size_t length = self.end_ - self.start_;
      const auto [start, end] = self.document_->ReplaceText(self.start_, self.start_, a[0].ToString());
      self.start_ = start;
      self.end_ = end + length;
      return Variant();
    });
    t.Method(
        "Delete", {"Unit", "Count"},
        [](DocumentRange& self, const CallArgs&) {
          // Has to be read before the edit removes the text. A range wholly past the end counts as
          // empty: with a body of 4 bytes, [6, 9) compares 6 with 4 and returns 0.
          const bool had_text = self.start_ < std::min(self.end_, self.document_->end());
          self.start_ = self.end_ = self.document_->ReplaceText(self.start_, self.end_, {}).first;
          return Variant(int32_t{had_text ? 1 : 0});
        },
        0);
    t.Property("Document", [](DocumentRange& self, const CallArgs&) { return Variant(self.document_); });
    t.Property("Application",
               [](DocumentRange& self, const CallArgs&) { return Variant(self.document_->application()); });
    return t;
  }();
  return table;
}

namespace {

int32_t CountArgument(const CallArgs& a, size_t position, int32_t fallback) {
  return a.Has(position) ? a[position].ToLong() : fallback;
}

// The part of `document` where a table goes: a range of that document's
// body. Ranges in a table's cell would make a nested table, which this Word
// does not keep.
const DocumentRange& TableRangeIn(const Document& document, const Variant& argument) {
  // The result refers to the object held by the argument, so it is usable only while that argument
  // lives.
  const automation::ObjectRef& object = argument.ToObject();
  const auto* range = dynamic_cast<const DocumentRange*>(object.get());
  if (!range) {
    // A "Range" that is not a DocumentRange is reported as a range in a table; for other objects
    // the message gives their type name.
    automation::Raise(automation::vberr::kTypeMismatch, kErrorSource,
                      "Type mismatch: Tables.Add takes a range of the document's body, not " +
                          std::string(object->TypeName() == "Range" ? "a range in a table" : object->TypeName()));
  }
  // Offsets mean nothing in another document's body. Identity is compared, not the name, as two
  // documents may share one.
  if (range->document().get() != &document) {
    automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource,
                      "The range does not belong to document \"" + document.name() + "\"");
  }
  return *range;
}

}  // namespace

const MemberTable<Tables>& Tables::Members() {
  static const MemberTable<Tables> table = [] {
    MemberTable<Tables> t;
    t.Method(
        "Add", {"Range", "NumRows", "NumColumns", "DefaultTableBehavior", "AutoFitBehavior"},
        [](Tables& self, const CallArgs& a) {
          const DocumentRange& range = TableRangeIn(*self.document_, a[0]);
          // Only the document changes here: the range passed in keeps its old offsets, which may
          // then cover different text.
          return Variant(self.document_->AddTable(range.start(), range.end(), a[1].ToLong(), a[2].ToLong(),
                                                  CountArgument(a, 3, 0), CountArgument(a, 4, 0)));
        },
        3);
    t.Property("Count", [](Tables& self, const CallArgs&) {
      return Variant(static_cast<int32_t>(self.document_->tables().size()));
    });
    t.Method("Item", {"Index"}, [](Tables& self, const CallArgs& a) {
      const int32_t index = a[0].ToLong();
      const auto& tables = self.document_->tables();
      // Indexes are 1-based: 1 gives tables[0], and with two tables both 0 and 3 raise.
      if (index < 1 || static_cast<size_t>(index) > tables.size()) {
        automation::Raise(worderr::kNoSuchMember, kErrorSource,
                          "The requested member of the collection does not exist: table " + std::to_string(index));
      }
      return Variant(std::static_pointer_cast<automation::Dispatch>(tables[static_cast<size_t>(index - 1)]));
    });
    return t;
  }();
  return table;
}

const MemberTable<Selection>& Selection::Members() {
  static const MemberTable<Selection> table = [] {
    MemberTable<Selection> t;
    t.Property("Range", [](Selection& self, const CallArgs&) {
      // Gives an empty range at the present point. Text inserted through it while the point is
      // still there also pushes the point behind that text, so typing goes on after it.
      const size_t point = self.document_->insertion_point();
      return Variant(std::make_shared<DocumentRange>(self.document_, point, point));
    });
    t.Method("TypeText", {"Text"}, [](Selection& self, const CallArgs& a) {
      self.document_->TypeText(a[0].ToString());
      return Variant();
    });
    t.Method("TypeParagraph", {}, [](Selection& self, const CallArgs&) {
      self.document_->TypeText("\r");
      return Variant();
    });
    t.Property("Document", [](Selection& self, const CallArgs&) { return Variant(self.document_); });
    t.Property("Application", [](Selection& self, const CallArgs&) { return Variant(self.document_->application()); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::word
