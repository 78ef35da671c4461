// The class registry: creatable classes by ProgID (looked up without regard
// to case, as the Windows registry does) and by fixed class identifier.
// Registration and creation may happen on any thread.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace tw::automation {

struct ClassInfo {
  std::string prog_id;        // "Excel.Application"
  std::string class_id;       // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  std::string type_library;   // "Name version" when the class has one, else empty
  std::function<ObjectRef()> factory;  // may raise: the object is then not created
};

class ClassRegistry {
 public:
  // The process's registry.
  static ClassRegistry& Instance();

  // Adds a class, replacing any class of the same ProgID or class identifier.
  void Register(ClassInfo info);
  void Unregister(std::string_view prog_id);
  std::optional<ClassInfo> Find(std::string_view prog_id_or_class_id) const;
  std::vector<std::string> ProgIds() const;

  // Creates an object by ProgID or class identifier. A class the registry
  // does not hold goes to the fallback (the operating system's own classes,
  // on Windows); without one, raises 429 naming the class. A factory's or
  // the fallback's own error passes through.
  ObjectRef Create(std::string_view prog_id_or_class_id) const;

  // Where classes the registry does not hold are created; it raises 429
  // when it cannot create one. An empty function removes the fallback.
  using Fallback = std::function<ObjectRef(std::string_view prog_id_or_class_id)>;
  void SetFallback(Fallback fallback);

 private:
  mutable std::mutex mutex_;
  std::vector<ClassInfo> classes_;
  Fallback fallback_;
};

// Visual Basic's CreateObject.
ObjectRef CreateObject(std::string_view prog_id);

}  // namespace tw::automation
