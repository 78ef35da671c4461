// The settings file in the component's folder.
#include "component_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "automation/error.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::act {
namespace {

class ComponentSettingsTest : public ::testing::Test {
 protected:
  // Both bodies run while folder_ exists: members are constructed before the constructor's body
  // and destroyed after the destructor's. The component folder is process-wide as far as these
  // tests use it, so it is emptied again rather than left pointing at this test's scratch folder.
  ComponentSettingsTest() { system::SetComponentFolder(folder_.path()); }
  ~ComponentSettingsTest() override { system::SetComponentFolder({}); }

  // Replaces the whole file. The tests write one text after another and expect new answers at
  // once, so the settings have to be read again on each call.
  void WriteSettings(std::string_view text) const { tw::testing::WriteBytes(ComponentSettingsPath(), text); }

  tw::testing::ScratchFolder folder_;
};

TEST_F(ComponentSettingsTest, TheDefaultsServeWithoutAFile) {
  EXPECT_EQ(ComponentSettingsPath(), folder_.path() / "Tagwright.ini");
  EXPECT_EQ(VendorWebAddress(), "www.korvane.example");
  EXPECT_EQ(ExchangeMailboxName(), "Chris Morgan");
}

TEST_F(ComponentSettingsTest, ReadsKeysInAnyCaseAroundCommentsSectionsAndBlanks) {
  // A semicolon begins a comment after a blank or directly after the equals sign's blank, but not
  // inside quotes or in the middle of a value such as "a;b=c". Blanks around an unquoted value are
  // dropped, and quotes keep them. The first equals sign ends the key, so later ones belong to the
  // value.
  const struct {
    const char* what;
    const char* text;
    const char* vendor;
    const char* mailbox;
  } cases[] = {
      {"both", "VendorWebAddress = www.vendor.example\nExchangeMailboxName = Dana Whitfield\n", "www.vendor.example",
       "Dana Whitfield"},
      {"comments, a section, CRLF, a byte order mark",
       "\xEF\xBB\xBF; Tagwright\r\n[Tagwright]\r\n# the shop\r\n  vendorwebaddress=shop.example  \r\n\r\n",
       "shop.example", "Chris Morgan"},
      {"quotes keep blanks; the later line wins",
       "EXCHANGEMAILBOXNAME = first\nExchangeMailboxName = \" Sales Desk \"\n", "www.korvane.example",
       " Sales Desk "},
      {"an empty value gives the default", "VendorWebAddress =\n", "www.korvane.example", "Chris Morgan"},
      {"an equals sign inside the value", "VendorWebAddress = shop.example/?a=b\n", "shop.example/?a=b",
       "Chris Morgan"},
      {"comments after values, as the README shows them",
       "VendorWebAddress    = www.korvane.example   ; what \"Contact Web Site\" opens\n"
       "ExchangeMailboxName = Chris Morgan\t; the mailbox\n",
       "www.korvane.example", "Chris Morgan"},
      {"a semicolon inside a value, or inside quotes, stays",
       "VendorWebAddress = shop.example/a;b=c\nExchangeMailboxName = \"Sales ; North\"  ; the desk\n",
       "shop.example/a;b=c", "Sales ; North"},
      {"only a comment after the equals sign gives the default", "VendorWebAddress = ; none yet\n",
       "www.korvane.example", "Chris Morgan"},
  };
  // Both settings are read in each case, so a text that sets only one also shows that the other
  // keeps its default.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.text);
    EXPECT_EQ(VendorWebAddress(), c.vendor);
    EXPECT_EQ(ExchangeMailboxName(), c.mailbox);
  }
}

TEST_F(ComponentSettingsTest, AMalformedFileRaisesAnErrorNamingTheFileAndLine) {
  const struct {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"VendorWebAddress www.vendor.example\n", "line 1"},
      {"; ok\nVendorWebAdress = typo.example\n", "line 2"},
      {"= no key\n", "line 1"},
      {"VendorWebAddress = \"never closed\n", "line 1"},
      {"\nExchangeMailboxName = \"Sales\" Desk\n", "line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteSettings(c.text);
    // The file is checked as a whole: a bad line about one setting also stops the other from being
    // read.
    for (auto read : {&VendorWebAddress, &ExchangeMailboxName}) {
      const auto error = tw::testing::ErrorRaisedBy([&] { read(); });
      EXPECT_EQ(error.number(), automation::vberr::kInvalidProcedureCall);
      EXPECT_NE(error.description().find(ComponentSettingsPath().string()), std::string::npos) << error.description();
      EXPECT_NE(error.description().find(c.mentions), std::string::npos) << error.description();
    }
  }
}

TEST_F(ComponentSettingsTest, AFileThatCannotBeReadIsNamed) {
  // A folder at the file's name exists but cannot be read as a file, so it must raise an error
  // instead of passing for a missing file and giving the defaults.
  std::filesystem::create_directories(ComponentSettingsPath());
  const auto error = tw::testing::ErrorRaisedBy([] { VendorWebAddress(); });
  EXPECT_NE(error.description().find("cannot be read"), std::string::npos) << error.description();
}

TEST_F(ComponentSettingsTest, AFifoAtTheNameIsRefusedInsteadOfWaitedOn) {
  // Opening a FIFO for reading normally blocks until a writer opens it, so a reader that did not
  // check the file type first would hang this test.
  ASSERT_EQ(::mkfifo(ComponentSettingsPath().c_str(), 0600), 0);
  const auto error = tw::testing::ErrorRaisedBy([] { VendorWebAddress(); });
  EXPECT_NE(error.description().find(ComponentSettingsPath().string()), std::string::npos) << error.description();
  EXPECT_NE(error.description().find("FIFO"), std::string::npos) << error.description();
}

}  // namespace
}  // namespace tw::act
