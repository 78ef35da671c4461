#include "automation/apartment.h"

#include "automation/scripted_ui.h"

#if defined(_WIN32)
#include <windows.h>
#undef MessageBox  // windows.h's macro would rename the member
#else
#include <pthread.h>
#endif

#include <cstdlib>

namespace tw::automation {
namespace {

#if defined(_WIN32)

// Runs when the thread ends, while the thread's runtime is still intact.
void WINAPI Release(void* value) { delete static_cast<Apartment*>(value); }

// A fiber-local slot.
DWORD Slot() {
  static const DWORD slot = [] {
    const DWORD allocated = FlsAlloc(&Release);
    if (allocated == FLS_OUT_OF_INDEXES) std::abort();  // nothing can run without it
    return allocated;
  }();
  return slot;
}
Apartment* Stored() { return static_cast<Apartment*>(FlsGetValue(Slot())); }

// The slot's callback is code of this module: once a thread has an
// apartment, the module stays loaded for the life of the process, whatever
// DllCanUnloadNow lets COM do.
void Store(Apartment* apartment) {
  static const bool pinned = [] {
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&Release), &module) != 0;
  }();
  (void)pinned;
  FlsSetValue(Slot(), apartment);
}

#else

void Release(void* value);

pthread_key_t Slot() {
  static const pthread_key_t slot = [] {
    pthread_key_t key;
    if (pthread_key_create(&key, &Release) != 0) std::abort();  // nothing can run without it
    return key;
  }();
  return slot;
}
Apartment* Stored() { return static_cast<Apartment*>(pthread_getspecific(Slot())); }
void Store(Apartment* apartment) { pthread_setspecific(Slot(), apartment); }

// The thread is ending. The slot is put back while the apartment releases its
// values, so that their destructors still find it (and do not make another).
void Release(void* value) {
  Store(static_cast<Apartment*>(value));
  delete static_cast<Apartment*>(value);
  Store(nullptr);
}

#endif

}  // namespace

Apartment& Apartment::Current() {
  Apartment* apartment = Stored();
  if (!apartment) {
    apartment = new Apartment();
    Store(apartment);
  }
  return *apartment;
}

UserInterface& Apartment::ui() {
  if (!ui_) ui_ = std::make_shared<ScriptedUserInterface>();
  return *ui_;
}

void Apartment::SetUserInterface(std::shared_ptr<UserInterface> ui) { ui_ = std::move(ui); }

MsgBoxResult ShowErrorMessage(std::string_view prompt, int32_t style, std::string_view title) {
  Apartment& apartment = Apartment::Current();
  apartment.CountErrorMessage();
  return apartment.ui().MessageBox(prompt, style, title);
}

}  // namespace tw::automation
