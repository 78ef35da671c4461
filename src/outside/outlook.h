// Outlook, as the component drives it: journal entries only.
#pragma once

#include <cstdint>
#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

namespace ol {
inline constexpr int32_t kJournalItem = 4;
inline constexpr int32_t kByReference = 4;  // an attachment that links to the file
}  // namespace ol

class OutlookJournalItem : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void SetSubject(const std::string& subject) const;
  void SetType(const std::string& type) const;
  void AddAttachment(const std::string& source, int32_t type) const;  // Attachments.Add
  // Shows the entry without waiting for the user.
  void Display() const;
};

class OutlookApplication : public OutsideObject {
 public:
  // Starts Outlook ("Outlook.Application"); raises 429 when it cannot.
  static OutlookApplication Create();
  OutlookJournalItem CreateItem(int32_t item_type) const;

 private:
  using OutsideObject::OutsideObject;
};

}  // namespace tw::outside
