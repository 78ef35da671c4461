/*
 * Keeps the list of open Word documents and answers automation calls on the application and its
 * Documents collection. Documents enter the list through AddDocument, which OpenDocument also uses
 * once it has checked and read a file, and the one added or opened becomes active. ActiveDocument
 * and Selection work on that document and raise when there is none. Documents objects hold just a
 * shared handle to the application, so they all see the same list, which RecordTables walks to
 * copy the tables into the transcript.
 */
#include "platform/word/word_application.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/unicode.h"
#include "platform/word/word_document_objects.h"
#include "platform/word/word_errors.h"

namespace tw::platform::word {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

// make_shared needs a public constructor; the tag's private type steers callers here, so that
// shared_from_this in AddDocument finds an owner.
std::shared_ptr<Application> Application::Create() { return std::make_shared<Application>(PrivateTag{}); }

std::shared_ptr<Document> Application::AddDocument(std::string_view text) {
  auto self = std::static_pointer_cast<Application>(shared_from_this());
  // Opened files use up a number too: adding, opening and adding again names the last document
  // "Document3".
  auto document = std::make_shared<Document>(self, "Document" + std::to_string(next_document_number_++));
  document->TypeText(text);
  // Listed only once its text is in, so a failure in TypeText leaves the list and the active
  // document as they were.
  documents_.push_back(document);
  active_ = document;
  return document;
}

namespace {

// True for text the stand-in could have written: UTF-8 without NUL bytes.
bool IsPlainUtf8Text(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0) return false;
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4
    // is 0xE, so 3; 0xF0 >> 3 is 0x1E, so 4. A continuation byte such as 0x80 in lead position
    // matches none and gives 0.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Also catches a sequence cut off by the end of the text, which the loop below would read
    // past.
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::shared_ptr<Document> Application::OpenDocument(const std::filesystem::path& file) {
  // Makes "notes/../a.txt" and "a.txt" compare equal in the search below. The normalising is
  // purely lexical and follows no symbolic links.
  const std::filesystem::path full = std::filesystem::absolute(file).lexically_normal();
  for (const auto& document : documents_) {
    // An open document is returned before the disk is touched, so its unsaved text and insertion
    // point stay as they are.
    if (document->full_name() == full.string()) {
      active_ = document;
      return document;
    }
  }
  std::ifstream in(full, std::ios::binary);
  std::error_code error;
  // Opening the stream is not proof enough, because on some platforms a directory can be opened
  // for reading too.
  if (!in || !std::filesystem::is_regular_file(full, error)) {
    automation::Raise(worderr::kFileNotFound, kErrorSource,
                      "This file could not be found: \"" + full.string() + "\". Check the file name and folder.");
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string extension = automation::LowercaseSimple(full.extension().string());
  // HTML is refused by its extension because its bytes would pass as plain text. The extension was
  // lowercased so that ".HTM" is caught as well.
  if (extension == ".html" || extension == ".htm" || !IsPlainUtf8Text(text)) {
    automation::Raise(worderr::kCommandFailed, kErrorSource,
                      "Word cannot open \"" + full.string() +
                          "\" here: only plain UTF-8 text documents can be opened, and this one was left as it is.");
  }
  // Removes one line end only: "a\n\n" becomes "a\n" and keeps its empty last paragraph. CRLF must
  // be tested first, or the other branch would strip the "\n" and leave a "\r" that starts a
  // paragraph of its own.
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.pop_back();  // the final paragraph mark, which every document has
  }
  std::shared_ptr<Document> document = AddDocument(text);
  // AddDocument leaves the insertion point after the text; an opened document starts at its
  // beginning.
  document->set_insertion_point(0);
  document->SetOpenedFrom(full);
  return document;
}

const std::shared_ptr<Document>& Application::RequireActiveDocument() const {
  if (!active_) {
    automation::Raise(worderr::kNoDocumentOpen, kErrorSource,
                      "This command is not available because no document is open.");
  }
  return active_;
}

void Application::RecordTables() const {
  auto& transcript = automation::Apartment::Current().transcript();
  for (const auto& document : documents_) {
    int32_t index = 0;
    for (const auto& table : document->tables()) {
      // Whole rows are kept, by integer division. A table of 50 rows and 8 columns shows 200 / 8 =
      // 25 rows; one of 300 columns gives 0, raised to 1, so a single row may exceed the limit.
      // The table must have at least one column.
      const int32_t shown_rows = std::min(table->rows(), std::max(1, kTranscriptCellLimit / table->columns()));
      automation::SafeArray cells(shown_rows, table->columns());
      for (int32_t row = 1; row <= shown_rows; ++row) {
        for (int32_t column = 1; column <= table->columns(); ++column) {
          cells.at(row, column) = Variant(table->cell(row, column));
        }
      }
      auto& event = transcript.Add("word_table");
      event.fields.emplace_back("document", Variant(document->name()));
      // Numbers tables from 1 and starts over for each document, so a table is identified by
      // document and number together.
      event.fields.emplace_back("table", Variant(++index));
      event.fields.emplace_back("rows", Variant(table->rows()));
      event.fields.emplace_back("columns", Variant(table->columns()));
      event.fields.emplace_back("cells", automation::MakeArray(std::move(cells)));
      // Present only when rows were left out; without it, "cells" holds the whole table.
      if (shown_rows < table->rows()) event.fields.emplace_back("shown_rows", Variant(shown_rows));
    }
  }
}

const MemberTable<Application>& Application::Members() {
  static const MemberTable<Application> table = [] {
    MemberTable<Application> t;
    // A local of the building function, so the handlers that outlive it capture it by value.
    auto self_ref = [](Application& self) { return std::static_pointer_cast<Application>(self.shared_from_this()); };
    t.Property("Application", [self_ref](Application& self, const CallArgs&) { return Variant(self_ref(self)); });
    t.Property("Name", [](Application&, const CallArgs&) { return Variant("Microsoft Word"); });
    t.Property("Documents", [self_ref](Application& self, const CallArgs&) {
      return Variant(std::make_shared<Documents>(self_ref(self)));
    });
    t.Property("ActiveDocument",
               [](Application& self, const CallArgs&) { return Variant(self.RequireActiveDocument()); });
    t.Property("Selection", [](Application& self, const CallArgs&) {
      // Bound to the document active at this moment; with none open, the call raises before a
      // Selection is made.
      return Variant(std::make_shared<Selection>(self.RequireActiveDocument()));
    });
    t.Property(
        "Visible", [](Application& self, const CallArgs&) { return Variant(self.visible_); },
        [](Application& self, const CallArgs&, const Variant& value) {
          // Converted before anything is recorded, so a value that cannot be a Boolean adds no
          // event. Assigning the value already held still records one.
          self.visible_ = value.ToBoolean();
          auto& event = automation::Apartment::Current().transcript().Add("word_visible");
          event.fields.emplace_back("visible", Variant(self.visible_));
        });
    return t;
  }();
  return table;
}

const MemberTable<Documents>& Documents::Members() {
  static const MemberTable<Documents> table = [] {
    MemberTable<Documents> t;
    t.Method(
        "Add", {"Template", "NewTemplate", "DocumentType", "Visible"},
        [](Documents& self, const CallArgs&) { return Variant(self.application_->AddDocument()); }, 0);
    t.Method(
        "Open", {"FileName", "ConfirmConversions", "ReadOnly", "AddToRecentFiles"},
        [](Documents& self, const CallArgs& a) {
          return Variant(self.application_->OpenDocument(std::filesystem::path(a[0].ToString())));
        },
        1);
    t.Property("Count", [](Documents& self, const CallArgs&) {
      return Variant(static_cast<int32_t>(self.application_->documents().size()));
    });
    // By 1-based position or by name, as Word's Documents(index) is.
    t.Method("Item", {"Index"}, [](Documents& self, const CallArgs& a) {
      const auto& documents = self.application_->documents();
      // The argument's type decides, not its content: the string "2" is looked up as a name, while
      // the number 2 is a position. A name without a match and a position out of range both end in
      // the error below.
      if (a[0].IsString()) {
        for (const auto& document : documents) {
          if (automation::SameName(document->name(), a[0].StringRef())) return Variant(document);
        }
      } else {
        const int32_t index = a[0].ToLong();
        if (index >= 1 && static_cast<size_t>(index) <= documents.size()) {
          return Variant(documents[static_cast<size_t>(index - 1)]);
        }
      }
      automation::Raise(worderr::kNoSuchMember, kErrorSource,
                        "The requested member of the collection does not exist: document " + a[0].ToString());
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::word
