/*
 * Behaves as a browser window that loads no page: an address is resolved to a URL, perhaps passed
 * to the opener, and written to the transcript. Members maps script calls onto Navigate and the
 * stored state, so LocationURL returns what the latest navigation left in location_.
 */
#include "platform/browser/internet_explorer.h"

#include "automation/apartment.h"

namespace tw::platform::browser {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

void InternetExplorer::Navigate(std::string_view address) {
  location_ = ResolveAddress(address);
  // The opener comes last in the chain, so it is not called when the flag is off, when it is
  // unset, or when the URL is empty or of another scheme.
  const bool opened = open_on_desktop_ && opener_ && !location_.empty() && IsOpenedOnDesktop(location_) &&
                      opener_(location_);
  auto& event = automation::Apartment::Current().transcript().Add("navigation");
  event.fields.emplace_back("url", Variant(address));
  event.fields.emplace_back("location", Variant(location_));
  event.fields.emplace_back("opened", Variant(opened));
}

const MemberTable<InternetExplorer>& InternetExplorer::Members() {
  static const MemberTable<InternetExplorer> table = [] {
    MemberTable<InternetExplorer> t;
    const std::vector<std::string> parameters = {"URL", "Flags", "TargetFrameName", "PostData", "Headers"};
    // Navigate2 and Navigate share this handler. Flags and the later arguments are accepted but
    // not read.
    auto navigate = [](InternetExplorer& self, const CallArgs& a) {
      self.Navigate(a[0].ToString());
      return Variant();
    };
    t.Method("Navigate2", parameters, navigate, 1);
    t.Method("Navigate", parameters, navigate, 1);
    t.Property(
        "Visible", [](InternetExplorer& self, const CallArgs&) { return Variant(self.visible_); },
        [](InternetExplorer& self, const CallArgs&, const Variant& value) {
          self.visible_ = value.ToBoolean();
          auto& event = automation::Apartment::Current().transcript().Add("browser_visible");
          event.fields.emplace_back("visible", Variant(self.visible_));
        });
    t.Property("LocationURL", [](InternetExplorer& self, const CallArgs&) { return Variant(self.location_); });
    // Pages "load" at once: nothing is fetched.
    t.Property("Busy", [](InternetExplorer&, const CallArgs&) { return Variant(false); });
    // 4 is READYSTATE_COMPLETE; together with Busy being false it lets a script's wait loop end at
    // its first test.
    t.Property("ReadyState", [](InternetExplorer&, const CallArgs&) { return Variant(int32_t{4}); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::browser
