/*
 * Lets scripts create text files whose content is gathered in memory and saved in one step.
 * CreateTextFile checks the folder and, without overwriting, the name, then returns a stream;
 * Write appends to the stream's buffer, and Close saves the buffer and records the event. The
 * overwrite choice travels with the stream because no file is made before Close, which has to deal
 * with a taken name again.
 */
#include "platform/scripting/file_system_object.h"

#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/registry.h"
#include "platform/file_output.h"

namespace tw::platform::scripting {

namespace {

constexpr const char* kSource = "Microsoft VBScript runtime error";
constexpr int32_t kBadFileMode = 54;
constexpr int32_t kFileAlreadyExists = 58;
constexpr int32_t kPathNotFound = 76;

using automation::CallArgs;
using automation::Variant;

}  // namespace

void TextStream::Write(std::string_view text) {
  // Close saves the buffer once only, so text accepted after it would be silently lost.
  if (closed_) {
    automation::Raise(kBadFileMode, kSource, "Bad file mode: the text stream of " + file_.string() + " is closed");
  }
  text_.append(text);
}

void TextStream::Close() {
  if (closed_) return;
  if (overwrite_) {
    ReplaceFileAtomically(file_, text_, kSource);
  } else if (!CreateFileAtomically(file_, text_, kSource)) {
    automation::Raise(kFileAlreadyExists, kSource, "File already exists: " + file_.string());
  }
  // Set only after the save has succeeded. If saving raises, the stream stays open with its text,
  // and Close can be tried again; after a success, further calls return early and record no second
  // event.
  closed_ = true;
  auto& event = automation::Apartment::Current().transcript().Add("file_written");
  event.fields.emplace_back("path", Variant(file_.string()));
  // Counts the buffer's bytes, line ends included: WriteLine "abc" adds 5.
  event.fields.emplace_back("bytes", Variant(static_cast<int32_t>(text_.size())));
}

const automation::MemberTable<TextStream>& TextStream::Members() {
  static const automation::MemberTable<TextStream> table = [] {
    automation::MemberTable<TextStream> t;
    t.Method("Write", {"Text"}, [](TextStream& s, const CallArgs& a) {
      s.Write(a[0].ToString());
      return Variant();
    });
    t.Method(
        "WriteLine", {"Text"},
        [](TextStream& s, const CallArgs& a) {
          // Without an argument the text is empty, so the call writes just the line end, a blank
          // line.
          s.Write(a.Or(0, "").ToString());
          s.Write("\r\n");
          return Variant();
        },
        0);
    t.Method("Close", {}, [](TextStream& s, const CallArgs&) {
      s.Close();
      return Variant();
    });
    return t;
  }();
  return table;
}

std::shared_ptr<TextStream> FileSystemObject::CreateTextFile(const std::filesystem::path& file, bool overwrite) {
  // A bare name such as "out.txt" has an empty parent path, which is no directory; "." makes the
  // check look at the current folder instead.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    automation::Raise(kPathNotFound, kSource,
                      "Path not found: the folder " + folder.string() + " does not exist, so " + file.string() +
                          " cannot be created");
  }
  // Gives the script its error early, before it writes any text. The error_code overload returns
  // false instead of throwing when the query fails, which leaves the decision to Close.
  if (!overwrite && std::filesystem::exists(file, error)) {
    automation::Raise(kFileAlreadyExists, kSource, "File already exists: " + file.string());
  }
  return std::make_shared<TextStream>(file, overwrite);
}

const automation::MemberTable<FileSystemObject>& FileSystemObject::Members() {
  static const automation::MemberTable<FileSystemObject> table = [] {
    automation::MemberTable<FileSystemObject> t;
    t.Method(
        "CreateTextFile", {"FileName", "Overwrite", "Unicode"},
        [](FileSystemObject& fso, const CallArgs& a) {
          return Variant(automation::ObjectRef(fso.CreateTextFile(a[0].ToString(), a.Or(1, true).ToBoolean())));
        },
        1);
    return t;
  }();
  return table;
}

void Register(const StandInSettings&) {
  automation::ClassRegistry::Instance().Register({kProgId, "{0D43FE01-F093-11CF-8940-00A0C9054228}", "",
                                                  [] { return std::make_shared<FileSystemObject>(); }});
}

}  // namespace tw::platform::scripting
