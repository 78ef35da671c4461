// The scripting file system object ("Scripting.FileSystemObject"), as far
// as text files are written through it: CreateTextFile(FileName,
// [Overwrite = True], [Unicode = False]) gives a TextStream with Write,
// WriteLine (the text and CRLF) and Close.
//
// A stream's text reaches the file only when it is closed, and then in one
// step (written beside it, then moved into place): a stream that fails or
// is dropped before Close leaves the previous file whole.
//
// Errors, as the real object raises them: 76 "Path not found" when the
// folder does not exist, 58 "File already exists" without Overwrite, 54
// "Bad file mode" for a write after Close, 75 when the file cannot be
// written.
//
// Transcript event: file_written {path, bytes}, at Close.
#pragma once

#include <filesystem>
#include <string>

#include "automation/member_table.h"
#include "platform/stand_in_settings.h"

namespace tw::platform::scripting {

inline constexpr const char* kProgId = "Scripting.FileSystemObject";

class TextStream : public automation::Automatable<TextStream> {
 public:
  // `overwrite` false: Close raises 58 when a file has appeared at `file`
  // meanwhile, rather than replace it.
  TextStream(std::filesystem::path file, bool overwrite) : file_(std::move(file)), overwrite_(overwrite) {}
  static const automation::MemberTable<TextStream>& Members();
  std::string_view TypeName() const override { return "TextStream"; }

  void Write(std::string_view text);
  void Close();

 private:
  std::filesystem::path file_;
  bool overwrite_;
  std::string text_;
  bool closed_ = false;
};

class FileSystemObject : public automation::Automatable<FileSystemObject> {
 public:
  static const automation::MemberTable<FileSystemObject>& Members();
  std::string_view TypeName() const override { return "FileSystemObject"; }

  std::shared_ptr<TextStream> CreateTextFile(const std::filesystem::path& file, bool overwrite);
};

void Register(const StandInSettings& settings);

}  // namespace tw::platform::scripting
