#include "automation/apartment.h"

#include "automation/scripted_ui.h"

namespace tw::automation {

Apartment& Apartment::Current() {
  thread_local Apartment apartment;
  return apartment;
}

UserInterface& Apartment::ui() {
  if (!ui_) ui_ = std::make_shared<ScriptedUserInterface>();
  return *ui_;
}

void Apartment::SetUserInterface(std::shared_ptr<UserInterface> ui) { ui_ = std::move(ui); }

}  // namespace tw::automation
