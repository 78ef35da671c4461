// "Contact Web Site": one browser window per contact of the tagged account,
// or the vendor's site for the built-in terms as typed in lower case.
#include <gtest/gtest.h>

#include "component_settings.h"
#include "act_procedures/procedure_home.h"
#include "automation/error.h"

namespace tw::act::testing {
namespace {

// Reads the transcript of the calling thread, so it must be called inside the test body. It
// returns addresses in the order they were opened and keeps duplicates and empty ones.
std::vector<std::string> NavigatedUrls() {
  std::vector<std::string> urls;
  for (const auto* event : ProcedureHome::Events("navigation")) urls.push_back(event->Find("url")->ToString());
  return urls;
}

TEST(ContactWebSite, OpensOneVisibleWindowPerMatchingContactInActsOrder) {
  InFreshHome([](ProcedureHome& home) {
    // The added company starts with "Link", so the capitalised tag has a contact to find. That
    // separates an ordinary search from the built-in term "link".
    home.Sql().Execute(
        "INSERT INTO contacts (record_id, company, contact, web_site) VALUES (101, 'Linkwise Ltd', 'Lee Wise', "
        "'www.linkwise.example')");
    const struct {
      const char* tag;
      std::vector<std::string> urls;
    } cases[] = {
        {"acme", {"www.acme.example", "www.acme.example", "www.acmewidgets.example"}},
        // An empty web address (text '' or no value at all) still gets a window.
        {"Orchard & Vine", {""}},
        {"Quartz Media", {""}},
        // Only the lower-case forms are the built-in terms here.
        {"Link", {"www.linkwise.example"}},
        {"no such company", {}},
        // ACT! would match an empty text with every contact.
        {"", {}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tag);
      // The cases share one transcript. Without clearing it, the three windows of "acme" would
      // still be counted in the next case, which expects one.
      automation::Apartment::Current().transcript().Clear();
      EXPECT_EQ(home.Run("GetWebdata", c.tag, Variant::Nothing()), Variant(""));
      EXPECT_EQ(NavigatedUrls(), c.urls);
      // Comparing the counts catches a window that was opened but never made visible, including
      // one with an empty address.
      EXPECT_EQ(home.Events("browser_visible").size(), c.urls.size());
      EXPECT_TRUE(home.Events("status_bar").empty());
      EXPECT_TRUE(home.Events("mouse_pointer").empty());
    }
  });
}

TEST(ContactWebSite, TheBuiltInTermsOpenTheVendorsSiteFromTheSettings) {
  InFreshHome([](ProcedureHome& home) {
    for (const char* tag : {"korvane", "link"}) {
      automation::Apartment::Current().transcript().Clear();
      home.Run("GetWebdata", tag, Variant::Nothing());
      EXPECT_EQ(NavigatedUrls(), std::vector<std::string>{kDefaultVendorWebAddress}) << tag;
    }
    // The file is written after two runs have used the default, so this also shows that the
    // address is looked up again on a later run.
    tw::testing::WriteBytes(home.home() / "Tagwright.ini", "VendorWebAddress = www.vendor.example\n");
    automation::Apartment::Current().transcript().Clear();
    home.Run("GetWebdata", "korvane", Variant::Nothing());
    EXPECT_EQ(NavigatedUrls(), std::vector<std::string>{"www.vendor.example"});
  });
}

TEST(ContactWebSite, OpensNothingWhenValidationOrActFails) {
  InFreshHome(
      [](ProcedureHome& home) {
        // The built-in term needs no contact, yet a wrong password still stops it: validation
        // comes before the window is opened.
        Globals().gActUser = "Chris Morgan";
        Globals().gActPassword = "wrong";
        home.Run("GetWebdata", "korvane", Variant::Nothing());
        EXPECT_EQ(home.MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_TRUE(NavigatedUrls().empty());
      },
      platform::act::DemoUsers::kMultiUser);
  InFreshHome([](ProcedureHome& home) {
    // The key is misspelt on purpose. An unknown key raises an error that names the settings file;
    // falling back to the default address would hide the mistake.
    tw::testing::WriteBytes(home.home() / "Tagwright.ini", "VendorWebAdress = typo.example\n");
    const auto error = tw::testing::ErrorRaisedBy([&] { home.Run("GetWebdata", "korvane", Variant::Nothing()); });
    EXPECT_NE(error.description().find("Tagwright.ini"), std::string::npos) << error.description();
    EXPECT_TRUE(NavigatedUrls().empty());
  });
}

}  // namespace
}  // namespace tw::act::testing
