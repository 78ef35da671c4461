// Recognition of the part of a paragraph LibreOffice hands over: tags land
// at their UTF-16 offsets in the whole paragraph, whatever comes before the
// part, and a term is only marked where the part holds it whole.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "host/sub_range_recognition.h"
#include "recognition/list_files.h"
#include "recognition/smart_tag_recognizer.h"
#include "support/scratch_folder.h"

namespace tw::libreoffice {
namespace {

using Tags = std::vector<std::pair<int32_t, int32_t>>;  // offset, length

// Takes the place of the document's markup. A commit becomes an offset and length pair in tags, in
// the order the commits arrive, and its type name is checked on the way; the property bag is
// handed out but its content is not looked at.
class RecordingMarkup : public ParagraphMarkup {
 public:
  automation::ObjectRef NewPropertyBag() override { return std::make_shared<automation::SmartTagPropertyBag>(); }
  void Commit(std::string_view type_name, int32_t offset, int32_t length, const automation::ObjectRef&) override {
    // The refusal comes before the tag is stored, so tags holds just the commits that went
    // through. With fail_at_commit at 1, the commit made when one tag is stored raises; -1 never
    // equals a size.
    if (fail_at_commit == static_cast<int>(tags.size())) automation::Raise(5, "markup", "refused");
    EXPECT_EQ(type_name, "my-company-com#brisklet");
    tags.emplace_back(offset, length);
  }
  Tags tags;
  int fail_at_commit = -1;
};

class SubRangeRecognitionTest : public ::testing::Test {
 protected:
  // Both lists are written before the recognizer is built on the same folder, so they are there
  // whenever it reads them.
  SubRangeRecognitionTest() {
    std::filesystem::create_directories(scratch.path() / "Lists");
    const std::array<recognition::AccountRow, 2> accounts = {{{"Acme", "Acme Ltd"}, {"Café", "Café Lumière"}}};
    recognition::WriteListFile(recognition::AccountListReadPath(scratch.path()), accounts);
    recognition::WriteListFile(recognition::DatabaseListReadPath(scratch.path()), "Demo.dbf");
    recognizer = std::make_unique<recognition::SmartTagRecognizerMeridel>(scratch.path());
  }

  Tags Recognize(std::u16string_view paragraph, int32_t start, int32_t length) {
    RecordingMarkup markup;
    RecognizeSubRange(*recognizer, paragraph, start, length, markup);
    return markup.tags;
  }

  // Declared before the recognizer and so destroyed after it: the folder outlives the object that
  // works on it.
  testing::ScratchFolder scratch;
  std::unique_ptr<recognition::SmartTagRecognizerMeridel> recognizer;
};

TEST_F(SubRangeRecognitionTest, TagsLandAtTheirOffsetsInTheWholeParagraph) {
  struct Case {
    const char* name;
    std::u16string paragraph;
    int32_t start;
    int32_t length;
    Tags want;
  };
  // The emoji fills units 0 and 1, so in its first case x is unit 3 and café starts at 5. A start
  // of -3 with length 7 ends at unit 4, just behind acme. "xx acme yy" cut to 5 units leaves "xx
  // ac", which holds no whole term.
  const Case cases[] = {
      {"the whole paragraph", u"ACME and acme", 0, 13, {{0, 4}, {9, 4}}},
      {"the second part of a split paragraph", u"日本acme東京", 2, 4, {{2, 4}}},
      {"a character outside the BMP before the part", u"\U0001F600 x café", 3, 6, {{5, 4}}},
      {"a part that cuts a term", u"xx acme yy", 0, 5, {}},
      {"a part that reaches past the paragraph", u"see acme", 2, 1000, {{4, 4}}},
      {"a part that starts before the paragraph", u"acme", -3, 7, {{0, 4}}},
      {"a part that begins inside a surrogate pair", u"\U0001F600acme", 1, 5, {{2, 4}}},
      {"an empty part", u"acme", 2, 0, {}},
      {"a part wholly past the paragraph", u"acme", 9, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Recognize(c.paragraph, c.start, c.length), c.want);
  }
}

// The first commit is stored and the next one raises. The error passes through RecognizeSubRange
// to the caller, and nothing takes back the tag already made.
TEST_F(SubRangeRecognitionTest, AMarkupErrorEndsTheCallAndEarlierTagsStay) {
  RecordingMarkup markup;
  markup.fail_at_commit = 1;
  EXPECT_THROW(RecognizeSubRange(*recognizer, u"acme acme acme", 0, 14, markup), automation::AutomationError);
  EXPECT_EQ(markup.tags, (Tags{{0, 4}}));
}

}  // namespace
}  // namespace tw::libreoffice
