// The runtime's per-thread ("apartment") state: the user interface and the
// transcript of the thread. Objects are used on the thread that made them,
// so nothing here is locked. The component keeps its own process-wide values
// per thread in the same way.
#pragma once

#include <memory>

#include "automation/transcript.h"
#include "automation/ui.h"

namespace tw::automation {

class Apartment {
 public:
  // The calling thread's apartment, made on first use.
  static Apartment& Current();

  // The thread's user interface. Until one is set, a scripted interface with
  // no queued answers serves: it records everything and fails clearly when a
  // question needs an answer.
  UserInterface& ui();
  void SetUserInterface(std::shared_ptr<UserInterface> ui);
  Transcript& transcript() { return transcript_; }

 private:
  std::shared_ptr<UserInterface> ui_;
  Transcript transcript_;
};

}  // namespace tw::automation
