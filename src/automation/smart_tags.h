// Office's smart tag interfaces, as early-bound C++ interfaces: the
// recognizer and action provider that the component implements, and the
// recognizer site and property bag that the Office host provides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/member_table.h"

namespace tw::automation {

// What the host gives a recognizer for one Recognize call. Either member may
// raise; the recognizer then ends the call with that error.
class ISmartTagRecognizerSite {
 public:
  virtual ~ISmartTagRecognizerSite();
  // A new, empty property bag (an object implementing the bag's members).
  virtual ObjectRef GetNewPropertyBag() = 0;
  // Commits a tag: `start` is the 1-based position and `length` the length,
  // both in UTF-16 code units of the text handed to Recognize.
  virtual void CommitSmartTag(std::string_view type_name, int32_t start, int32_t length,
                              const ObjectRef& properties) = 0;
};

class ISmartTagRecognizer {
 public:
  virtual ~ISmartTagRecognizer();
  virtual std::string ProgId() = 0;
  virtual std::string Name(int32_t locale_id) = 0;
  virtual std::string Desc(int32_t locale_id) = 0;
  virtual int32_t SmartTagCount() = 0;
  virtual std::string SmartTagName(int32_t smart_tag_id) = 0;
  virtual std::string SmartTagDownloadURL(int32_t smart_tag_id) = 0;
  virtual void Recognize(std::string_view text, int32_t data_type, int32_t locale_id,
                         ISmartTagRecognizerSite& site) = 0;
};

class ISmartTagAction {
 public:
  virtual ~ISmartTagAction();
  virtual std::string ProgId() = 0;
  virtual std::string Name(int32_t locale_id) = 0;
  virtual std::string Desc(int32_t locale_id) = 0;
  virtual int32_t SmartTagCount() = 0;
  virtual std::string SmartTagName(int32_t smart_tag_id) = 0;
  virtual std::string SmartTagCaption(int32_t smart_tag_id, int32_t locale_id) = 0;
  virtual int32_t VerbCount(std::string_view smart_tag_name) = 0;
  virtual int32_t VerbID(std::string_view smart_tag_name, int32_t verb_index) = 0;
  virtual std::string VerbCaptionFromID(int32_t verb_id, std::string_view application_name, int32_t locale_id) = 0;
  virtual std::string VerbNameFromID(int32_t verb_id) = 0;
  virtual void InvokeVerb(int32_t verb_id, std::string_view application_name, const ObjectRef& target,
                          const ObjectRef& properties, std::string_view text, std::string_view xml) = 0;
};

// The smart tag property bag: keys and values as text. Hosts make these for
// their recognizer sites; the members are reachable late-bound as well
// (Count, KeyFromIndex, ValueFromIndex, Read, Write).
class SmartTagPropertyBag : public Automatable<SmartTagPropertyBag> {
 public:
  static const MemberTable<SmartTagPropertyBag>& Members();
  std::string_view TypeName() const override { return "ISmartTagProperties"; }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // Empty text for a key that is not there.
  std::string Read(std::string_view key) const;
  void Write(std::string_view key, std::string_view value);
  // Entries by 0-based index; raise 9 outside 0..Count-1.
  std::string KeyFromIndex(int32_t index) const;
  std::string ValueFromIndex(int32_t index) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// COM's QueryInterface: the interface of an object, or error 13 naming the
// interface when the object does not implement it.
template <class Interface>
std::shared_ptr<Interface> QueryInterface(const ObjectRef& object, std::string_view interface_name) {
  auto found = std::dynamic_pointer_cast<Interface>(object);
  if (!found) {
    Raise(vberr::kTypeMismatch, "QueryInterface",
          "The object does not implement " + std::string(interface_name));
  }
  return found;
}

}  // namespace tw::automation
