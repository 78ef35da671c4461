// SmartTagActionMeridel: the component's smart tag action provider. It
// answers Office's questions about the component's tag type and carries out
// the verbs. Its default interface carries the automation methods.
#pragma once

#include <filesystem>
#include <string>

#include "automation/member_table.h"
#include "automation/smart_tags.h"

namespace tw::actions {

class SmartTagActionMeridel : public automation::Automatable<SmartTagActionMeridel>,
                              public automation::ISmartTagAction {
 public:
  // Reads the database list into the thread's gDbName only while gDbName is
  // empty; raises the reader's error when it cannot be read then.
  explicit SmartTagActionMeridel(const std::filesystem::path& component_folder);

  static const automation::MemberTable<SmartTagActionMeridel>& Members();
  std::string_view TypeName() const override { return "SmartTagActionMeridel"; }

  std::string ProgId() override;
  std::string Name(int32_t locale_id) override;
  std::string Desc(int32_t locale_id) override;
  int32_t SmartTagCount() override;
  std::string SmartTagName(int32_t smart_tag_id) override;
  std::string SmartTagCaption(int32_t smart_tag_id, int32_t locale_id) override;
  int32_t VerbCount(std::string_view smart_tag_name) override;
  int32_t VerbID(std::string_view smart_tag_name, int32_t verb_index) override;
  std::string VerbCaptionFromID(int32_t verb_id, std::string_view application_name, int32_t locale_id) override;
  std::string VerbNameFromID(int32_t verb_id) override;
  void InvokeVerb(int32_t verb_id, std::string_view application_name, const automation::ObjectRef& target,
                  const automation::ObjectRef& properties, std::string_view text, std::string_view xml) override;
};

}  // namespace tw::actions
