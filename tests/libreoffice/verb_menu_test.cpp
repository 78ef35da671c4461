// The tag's menu in LibreOffice: what Office offers unless the setting asks
// for every verb that works on a LibreOffice document.
#include <gtest/gtest.h>

#include "actions/component_thread.h"
#include "host/verb_menu.h"
#include "recognition/list_files.h"

namespace tw::libreoffice {
namespace {

class VerbMenuTest : public testing::ComponentThreadTest {};

TEST_F(VerbMenuTest, OfficesMenuUnlessEveryVerbIsAskedFor) {
  recognition::WriteListFile(recognition::DatabaseListReadPath(home), "Demo.dbf");
  InApartment([&] {
    auto action = NewAction();
    using Verbs = std::vector<int32_t>;
    EXPECT_EQ(OfferedVerbs(*action, "my-company-com#brisklet", false), Verbs{1});
    EXPECT_EQ(OfferedVerbs(*action, "my-company-com#brisklet", true), (Verbs{1, 2, 3, 7, 8, 9}));
    for (bool all : {false, true}) {
      EXPECT_TRUE(OfferedVerbs(*action, "MY-COMPANY-COM#BRISKLET", all).empty());
      EXPECT_TRUE(OfferedVerbs(*action, "other#type", all).empty());
    }
  });
}

}  // namespace
}  // namespace tw::libreoffice
