/*
 * Creates text files through the scripting runtime: CreateTextFile yields a stream that takes
 * lines until it is closed.
 */
#include "outside/file_system_object.h"

#include "automation/registry.h"

namespace tw::outside {

void TextStream::WriteLine(const std::string& text) const { Get("writeline", {text}); }
void TextStream::Close() const { Get("Close"); }

FileSystemObject FileSystemObject::Create() {
  return FileSystemObject(automation::CreateObject("Scripting.FileSystemObject"));
}

// With `overwrite` false, an existing file at `path` makes the call fail.
TextStream FileSystemObject::CreateTextFile(const std::string& path, bool overwrite) const {
  return TextStream(GetObject("CreateTextFile", {path, overwrite}));
}

}  // namespace tw::outside
