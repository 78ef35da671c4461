// SmartTagRecognizerMeridel: the component's smart tag recognizer. It loads
// the account list into its term table and marks every occurrence of a term
// in the text Office hands it as a tag of the component's one type.
#pragma once

#include <filesystem>
#include <string>

#include "automation/member_table.h"
#include "automation/smart_tags.h"
#include "recognition/term_matcher.h"
#include "recognition/term_table.h"

namespace tw::recognition {

class SmartTagRecognizerMeridel : public automation::Automatable<SmartTagRecognizerMeridel>,
                                  public automation::ISmartTagRecognizer {
 public:
  // Reads the account list into the term table and the database list into
  // the thread's gDbName, from the Lists folder of `component_folder`.
  // Raises the list reader's error when either cannot be read; no object is
  // made then.
  explicit SmartTagRecognizerMeridel(const std::filesystem::path& component_folder);

  static const automation::MemberTable<SmartTagRecognizerMeridel>& Members();
  std::string_view TypeName() const override { return "SmartTagRecognizerMeridel"; }

  std::string ProgId() override;
  std::string Name(int32_t locale_id) override;
  std::string Desc(int32_t locale_id) override;
  int32_t SmartTagCount() override;
  std::string SmartTagName(int32_t smart_tag_id) override;
  std::string SmartTagDownloadURL(int32_t smart_tag_id) override;
  // Commits every occurrence of every term: in slot order, then by position;
  // occurrences of one term never overlap. An error from the site ends the
  // call; tags committed before it stay committed.
  void Recognize(std::string_view text, int32_t data_type, int32_t locale_id,
                 automation::ISmartTagRecognizerSite& site) override;

  // Slot 0 unused, 1 "korvane", 2 "link", then the lower-cased references.
  const TermTable& terms() const { return matcher_.terms(); }
  // The last slot in use: the number of account rows plus 2.
  int32_t termCount() const { return termCount_; }
  // The heap the object holds: the matcher and its term table.
  size_t MemoryBytes() const;

 private:
  // The account list is read before the database list: construction fails
  // on it first.
  TermMatcher matcher_;
  int32_t termCount_;
};

}  // namespace tw::recognition
