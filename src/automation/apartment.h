// The runtime's per-thread ("apartment") state: the user interface and the
// transcript of the thread, and the values other layers keep per thread (the
// component's process-wide values). Objects are used on the thread that made
// them, so nothing here is locked.
//
// The apartment is owned explicitly, through the operating system's
// per-thread slot, and released when its thread ends. It is never a
// `thread_local` object: mingw-w64's thread-local destructors run after the
// variable's storage has been freed, which corrupts the heap.
#pragma once

#include <memory>
#include <unordered_map>

#include "automation/transcript.h"
#include "automation/ui.h"

namespace tw::automation {

class Apartment {
 public:
  // The calling thread's apartment, made on first use and released when the
  // thread ends; while it releases what it holds, Current() still gives it.
  static Apartment& Current();

  Apartment() = default;
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

  // The thread's user interface. Until one is set, a scripted interface with
  // no queued answers serves: it records everything and fails clearly when a
  // question needs an answer.
  UserInterface& ui();
  void SetUserInterface(std::shared_ptr<UserInterface> ui);
  // True once a user interface has been set or made.
  bool has_user_interface() const { return ui_ != nullptr; }
  Transcript& transcript() { return transcript_; }

  // How many message boxes on this thread told the user that work failed or
  // was left undone (see ShowErrorMessage). Such a run ends normally for
  // its caller, so a host reads this count to tell it from a success.
  int error_messages_shown() const { return error_messages_shown_; }
  void CountErrorMessage() { ++error_messages_shown_; }
  void ResetErrorMessageCount() { error_messages_shown_ = 0; }

  // The thread's one value of type T (default-constructed on first use),
  // released with the apartment before its user interface and transcript.
  template <class T>
  T& Local() {
    static const char key = 0;  // one address per type
    std::shared_ptr<void>& slot = locals_[&key];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::shared_ptr<UserInterface> ui_;
  Transcript transcript_;
  int error_messages_shown_ = 0;
  // Declared last, so released first: the values may still use the ui.
  std::unordered_map<const void*, std::shared_ptr<void>> locals_;
};

// Shows a message box that reports a failure to the user: a refused log-on,
// a quote line ACT! refused, the save message, an error the component
// catches and shows. It is drawn exactly as `style` says, like any other
// box; the thread's apartment counts it (error_messages_shown).
MsgBoxResult ShowErrorMessage(std::string_view prompt, int32_t style = msgbox::kOkOnly, std::string_view title = "");

}  // namespace tw::automation
