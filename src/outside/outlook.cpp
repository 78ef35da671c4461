/*
 * Creates Outlook items and fills them in by member name; CreateItem wraps its answer as a journal
 * item whatever the type, so pass ol::kJournalItem.
 */
#include "outside/outlook.h"

#include "automation/registry.h"

namespace tw::outside {

void OutlookJournalItem::SetSubject(const std::string& subject) const { Set("Subject", subject); }
void OutlookJournalItem::SetType(const std::string& type) const { Set("Type", type); }
// With ol::kByReference, `source` is the path of the file to link.
void OutlookJournalItem::AddAttachment(const std::string& source, int32_t type) const {
  automation::Call(GetObject("Attachments"), "Add", {source, type});
}
void OutlookJournalItem::Display() const { Get("Display"); }

OutlookApplication OutlookApplication::Create() {
  return OutlookApplication(automation::CreateObject("Outlook.Application"));
}

OutlookJournalItem OutlookApplication::CreateItem(int32_t item_type) const {
  return OutlookJournalItem(GetObject("CreateItem", {item_type}));
}

}  // namespace tw::outside
