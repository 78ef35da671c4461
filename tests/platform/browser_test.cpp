#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "platform/browser/browser_stand_in.h"
#include "support/scratch_folder.h"

namespace tw::platform::browser {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using testing::ReadBytes;
using testing::ScratchFolder;

class BrowserTest : public ::testing::Test {
 protected:
  // Events from an earlier test would otherwise count towards the lists and sizes checked here.
  void SetUp() override { automation::Apartment::Current().transcript().Clear(); }

  // Registers the stand-in with an opener that only remembers its URLs.
  void RegisterWithDesktop(bool open_urls) {
    // The callback holds this fixture by pointer, so it may run only while the test object lives.
    // It reports success, so an event marked not opened can come only from the open_urls switch or
    // from the address itself.
    Register(StandInSettings{{}, open_urls}, [this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The component's steps for one page: a new browser, Navigate2, Visible.
  static void ShowPage(std::string_view address) {
    ObjectRef browser = automation::CreateObject("InternetExplorer.Application");
    Call(browser, "Navigate2", {Variant(address)});
    automation::Put(browser, "Visible", Variant(true));
  }
  // Reads one field of the navigation events as text, in transcript order; a Boolean therefore
  // compares as "False". The field must be present in each event, since the result of Find is
  // dereferenced directly.
  static std::vector<std::string> Recorded(const char* field) {
    std::vector<std::string> values;
    for (const auto* event : automation::Apartment::Current().transcript().OfKind("navigation")) {
      values.push_back(event->Find(field)->ToString());
    }
    return values;
  }

  std::vector<std::string> opened_;
};

TEST_F(BrowserTest, NavigationsAreRecordedInOrderAndNothingOpensWhenTheHostSaysNo) {
  RegisterWithDesktop(false);
  for (const char* address : {"www.korvane.example", "https://acme.example/", "http://globex.example/about"}) {
    ShowPage(address);
  }
  EXPECT_EQ(Recorded("url"),
            (std::vector<std::string>{"www.korvane.example", "https://acme.example/", "http://globex.example/about"}));
  EXPECT_EQ(Recorded("opened"), (std::vector<std::string>{"False", "False", "False"}));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(automation::Apartment::Current().transcript().OfKind("browser_visible").size(), 3u);
}

TEST_F(BrowserTest, OnlyWebMailAndFileAddressesReachTheDesktop) {
  RegisterWithDesktop(true);
  struct Case {
    const char* address;
    const char* location;
    bool opened;
  } cases[] = {
      {"http://acme.example/", "http://acme.example/", true},
      {"HTTPS://acme.example/", "HTTPS://acme.example/", true},
      {"mailto:sales@acme.example", "mailto:sales@acme.example", true},
      {"file:///srv/Quote.doc", "file:///srv/Quote.doc", true},
      {"www.korvane.example", "http://www.korvane.example", true},
      {"  localhost:8080/x ", "http://localhost:8080/x", true},
      {"/srv/a b.html", "file:///srv/a%20b.html", true},
      {"javascript:alert(1)", "javascript:alert(1)", false},
      {"ftp://acme.example/", "ftp://acme.example/", false},
      {"vbscript:msgbox", "vbscript:msgbox", false},
      {"", "", false},
      {"   ", "", false},
  };
  std::vector<std::string> expected_opened;
  for (const Case& c : cases) {
    ShowPage(c.address);
    // The opener must see the completed location, not the typed address.
    if (c.opened) expected_opened.push_back(c.location);
  }
  EXPECT_EQ(opened_, expected_opened);
  const auto events = automation::Apartment::Current().transcript().OfKind("navigation");
  // Refused and blank addresses leave an event too, so the twelve rows give twelve events. The
  // loop below indexes by row, hence the assertion that stops the test.
  ASSERT_EQ(events.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(*events[i]->Find("location"), Variant(cases[i].location)) << cases[i].address;
    EXPECT_EQ(*events[i]->Find("opened"), Variant(cases[i].opened)) << cases[i].address;
  }
}

TEST_F(BrowserTest, AnOpenerThatFailsIsRecordedAsNotOpened) {
  // Opening is switched on and the address is an allowed one, so only the opener's own false can
  // produce the recorded "False".
  Register(StandInSettings{{}, true}, [](const std::string&) { return false; });
  ShowPage("http://acme.example/");
  EXPECT_EQ(Recorded("opened"), std::vector<std::string>{"False"});
}

TEST_F(BrowserTest, EveryCreationIsANewWindowThatRemembersItsPage) {
  RegisterWithDesktop(false);
  ObjectRef first = automation::CreateObject("InternetExplorer.Application");
  ObjectRef second = automation::CreateObject("InternetExplorer.Application");
  EXPECT_NE(first, second);
  EXPECT_FALSE(Call(first, "Visible").ToBoolean());
  Call(first, "Navigate2", {Variant("acme.example")});
  // The location is kept although nothing was opened, and the second window stays blank because
  // the page belongs to the object, not to the registration.
  EXPECT_EQ(Call(first, "LocationURL"), Variant("http://acme.example"));
  EXPECT_EQ(Call(second, "LocationURL"), Variant(""));
}

// The desktop opener gets the URL as one argument, untouched by any shell.
TEST(SpawningUrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
  ScratchFolder folder;
  const auto program = folder.path() / "opener";
  const auto record = folder.path() / "arguments";
  // The script writes its argument count and first argument to a temporary name and then renames
  // it. The record thus appears only when complete, which matters because the wait below checks
  // nothing but its existence.
  testing::WriteBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.string() + ".tmp\"\nmv \"" +
                                   record.string() + ".tmp\" \"" + record.string() + "\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  // A shell would split this URL at the space and the ampersand and run the touch command, leaving
  // a file named "ran".
  const std::string url = "http://acme.example/?q=a b&x=$(touch " + (folder.path() / "ran").string() + ");y='z'";
  ASSERT_TRUE(SpawningUrlOpener(program.string())(url));
  // The child runs on its own; wait a bounded while for its record.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    // 500 rounds of 20 ms limit the wait to about ten seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The leading 1 is the argument count: the space did not split the URL.
  EXPECT_EQ(ReadBytes(record), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "ran"));
}

TEST(SpawningUrlOpener, AMissingProgramIsReportedNotRaised) {
  EXPECT_FALSE(SpawningUrlOpener("tagwright-no-such-opener")("http://acme.example/"));
}

}  // namespace
}  // namespace tw::platform::browser
