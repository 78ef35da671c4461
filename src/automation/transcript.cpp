/*
 * Keeps events in the order added and finds them by walking the list. The references and pointers
 * handed out lead into that list, so use them before the next Add or Clear.
 */
#include "automation/transcript.h"

namespace tw::automation {

// Null when no field has the name; the first one when several do.
const Variant* TranscriptEvent::Find(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return &value;
  }
  return nullptr;
}

TranscriptEvent& Transcript::Add(std::string kind) {
  events_.push_back({std::move(kind), {}});
  return events_.back();
}

void Transcript::Add(TranscriptEvent event) { events_.push_back(std::move(event)); }

std::vector<const TranscriptEvent*> Transcript::OfKind(std::string_view kind) const {
  std::vector<const TranscriptEvent*> found;
  for (const TranscriptEvent& event : events_) {
    if (event.kind == kind) found.push_back(&event);
  }
  return found;
}

}  // namespace tw::automation
