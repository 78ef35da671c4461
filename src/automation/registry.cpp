/*
 * Keeps the process's creatable classes in one list under a mutex and makes objects from them.
 * Create copies what it needs under the lock, then calls the class's factory, or the fallback for
 * an unknown key.
 */
#include "automation/registry.h"

#include <algorithm>

#include "automation/dispatch.h"
#include "automation/error.h"

namespace tw::automation {

namespace {

bool Matches(const ClassInfo& info, std::string_view key) {
  return SameName(info.prog_id, key) || SameName(info.class_id, key);
}

}  // namespace

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Register(ClassInfo info) {
  std::lock_guard lock(mutex_);
  // One registration can displace two entries: a ProgID held by one class and an identifier held
  // by another remove both. Empty identifiers are not compared, or classes without one would
  // replace each other.
  std::erase_if(classes_, [&](const ClassInfo& existing) {
    return SameName(existing.prog_id, info.prog_id) ||
           (!info.class_id.empty() && SameName(existing.class_id, info.class_id));
  });
  classes_.push_back(std::move(info));
}

void ClassRegistry::Unregister(std::string_view prog_id) {
  std::lock_guard lock(mutex_);
  std::erase_if(classes_, [&](const ClassInfo& existing) { return SameName(existing.prog_id, prog_id); });
}

std::optional<ClassInfo> ClassRegistry::Find(std::string_view key) const {
  std::lock_guard lock(mutex_);
  for (const ClassInfo& info : classes_) {
    // Returns a copy, which stays valid if another thread then unregisters the class.
    if (Matches(info, key)) return info;
  }
  return std::nullopt;
}

std::vector<std::string> ClassRegistry::ProgIds() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  for (const ClassInfo& info : classes_) ids.push_back(info.prog_id);
  return ids;
}

ObjectRef ClassRegistry::Create(std::string_view key) const {
  // Find takes the mutex itself and std::mutex is not recursive, so this call must stay outside
  // the locked block below.
  std::optional<ClassInfo> info = Find(key);
  Fallback fallback;
  {
    std::lock_guard lock(mutex_);
    fallback = fallback_;
  }
  // Factories run outside the lock: constructing may create other objects.
  ObjectRef object;
  if (info && info->factory) {
    object = info->factory();
  } else if (!info && fallback) {
    object = fallback(key);
  } else {
    Raise(vberr::kCannotCreateObject, "CreateObject",
          "ActiveX component can't create object: \"" + std::string(key) +
              "\" is not registered on this machine");
  }
  // A null result from either source becomes an error, so callers never receive an empty
  // reference.
  if (!object) Raise(vberr::kCannotCreateObject, "CreateObject", "The class \"" + std::string(key) + "\" made no object");
  return object;
}

void ClassRegistry::SetFallback(Fallback fallback) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(fallback);
}

ObjectRef CreateObject(std::string_view prog_id) { return ClassRegistry::Instance().Create(prog_id); }

}  // namespace tw::automation
