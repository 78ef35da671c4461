// The record of everything a run showed or changed: message boxes and their
// answers, forms, status texts, cells written, files saved, navigations...
// User-interface implementations and stand-ins append to the transcript of
// the thread they run on; the host prints it for people or as JSON.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "automation/variant.h"

namespace tw::automation {

struct TranscriptEvent {
  // A short lower-case kind such as "message_box", "form", "status_bar".
  std::string kind;
  // Named values in the order they were added; the JSON keys of the event.
  std::vector<std::pair<std::string, Variant>> fields;

  const Variant* Find(std::string_view name) const;
};

class Transcript {
 public:
  // Appends an event and returns it so the caller can add fields.
  TranscriptEvent& Add(std::string kind);
  void Add(TranscriptEvent event);

  const std::vector<TranscriptEvent>& events() const { return events_; }
  // The events of one kind, in order.
  std::vector<const TranscriptEvent*> OfKind(std::string_view kind) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<TranscriptEvent> events_;
};

}  // namespace tw::automation
