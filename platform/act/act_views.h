// The running ACT! program's views: the `Views` object of the application,
// the list that its `objViews` gives, and the contact views themselves.
//
// A view shows the program's current contact (app_state shown_contact_id)
// and looks contacts up: LookupFieldEx(field, text, mode) makes the
// matching contacts the ones ACT! shows (mode as in text_match.h; 2 =
// contains), shows the first of them, and records act_lookup.
#pragma once

#include <memory>
#include <string>

#include "automation/member_table.h"
#include "platform/act/act_object.h"
#include "platform/act/act_program.h"

namespace tw::platform::act {

class View : public ActObject<View> {
 public:
  // kind: "CV" (contact view) or "CL" (contact list view).
  View(std::shared_ptr<ActProgram> program, std::string kind) : program_(std::move(program)), kind_(std::move(kind)) {}

  // A field of the contact shown; Empty when no contact is shown. Raises 5
  // for a number that is no contact field.
  automation::Variant GetField(int16_t field_id);
  // Returns the number of matching contacts.
  int32_t LookupFieldEx(int16_t field_id, std::string_view text, int32_t mode);

  std::string database_path() const { return program_->database_path().string(); }

  static const automation::MemberTable<View>& Members();
  std::string_view TypeName() const override { return "View"; }

 private:
  std::shared_ptr<ActProgram> program_;
  std::string kind_;
};

// What objViews gives: the program's own list of views, which always has
// the contact view (GetView(1)); any other number gives Nothing.
class ViewList : public ActObject<ViewList> {
 public:
  explicit ViewList(std::shared_ptr<ActProgram> program) : program_(std::move(program)) {}
  automation::Variant GetView(int32_t number);

  std::string database_path() const { return program_->database_path().string(); }

  static const automation::MemberTable<ViewList>& Members();
  std::string_view TypeName() const override { return "ViewList"; }

 private:
  std::shared_ptr<ActProgram> program_;
};

class Views : public ActObject<Views> {
 public:
  explicit Views(std::shared_ptr<ActProgram> program) : program_(std::move(program)) {}

  // 172 while the program is busy, else 0.
  int32_t GetLastError();
  // View 1, or Nothing while view_available is "0" (and for other numbers).
  automation::Variant GetView(int32_t number);
  // A new view of kind "CV" or "CL" (Nothing for "CL" while
  // list_view_available is "0"); other kinds raise 5.
  automation::Variant CreateEx(std::string_view kind);

  std::string database_path() const { return program_->database_path().string(); }

  static const automation::MemberTable<Views>& Members();
  std::string_view TypeName() const override { return "Views"; }

 private:
  std::shared_ptr<ActProgram> program_;
};

}  // namespace tw::platform::act
