// The scripting file system object, as the list generators write through it.
#pragma once

#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

class TextStream : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void WriteLine(const std::string& text) const;
  void Close() const;
};

class FileSystemObject : public OutsideObject {
 public:
  // "Scripting.FileSystemObject"; raises 429 when it cannot be created.
  static FileSystemObject Create();
  TextStream CreateTextFile(const std::string& path, bool overwrite) const;

 private:
  using OutsideObject::OutsideObject;
};

}  // namespace tw::outside
