// Word's application object and its Documents collection. Besides the
// automation members the component calls, a host uses the C++ side to set a
// document up (AddDocument) and to record what Word holds (RecordTables).
// Objects are used on the thread that created them.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "automation/member_table.h"
#include "platform/word/word_document.h"

namespace tw::platform::word {

class Application : public automation::Automatable<Application> {
  struct PrivateTag {};

 public:
  // A new Word with no document, not visible (as one started by automation).
  static std::shared_ptr<Application> Create();
  // For Create only: documents refer back to the application's shared handle.
  explicit Application(PrivateTag) {}

  static const automation::MemberTable<Application>& Members();
  std::string_view TypeName() const override { return "Application"; }
  // Word's _Application interface, by its published identifier.
  bool Implements(std::string_view interface_id) const override {
    return interface_id == "{00020970-0000-0000-C000-000000000046}";
  }

  // A new document named "Document<n>", made the active one, with `text`
  // typed into it ("\r" or "\n" start a new paragraph); the insertion point
  // is left after the text. Not recorded: it is the host setting the scene.
  std::shared_ptr<Document> AddDocument(std::string_view text = {});
  // Documents.Open: the document saved at `file`, made the active one and
  // counted as saved; a document already open from there is activated
  // instead. The stand-in reads the text files it writes: each line a
  // paragraph. Raises 5174 when there is no such file, and 4198 for a file
  // it cannot read as text (HTML, a binary Word file, bytes that are not
  // UTF-8), which it leaves alone. Not recorded, like AddDocument.
  std::shared_ptr<Document> OpenDocument(const std::filesystem::path& file);
  // The active document, or nullptr when none is open.
  const std::shared_ptr<Document>& active_document() const { return active_; }
  const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
  bool visible() const { return visible_; }

  // Tables larger than this many cells are recorded by their first rows.
  static constexpr int32_t kTranscriptCellLimit = 200;

  // Appends one "word_table" event per table of every open document, cells
  // included, to the calling thread's transcript: what the user sees in Word
  // at the end of a run. Writing a cell records nothing by itself, so that
  // a report of many thousands of cells stays cheap.
  void RecordTables() const;

 private:
  // Raises 4248 when no document is open, as Word does.
  const std::shared_ptr<Document>& RequireActiveDocument() const;

  std::vector<std::shared_ptr<Document>> documents_;
  std::shared_ptr<Document> active_;
  int next_document_number_ = 1;
  bool visible_ = false;
};

// Application.Documents.
class Documents : public automation::Automatable<Documents> {
 public:
  explicit Documents(std::shared_ptr<Application> application) : application_(std::move(application)) {}
  static const automation::MemberTable<Documents>& Members();
  std::string_view TypeName() const override { return "Documents"; }

 private:
  std::shared_ptr<Application> application_;
};

}  // namespace tw::platform::word
