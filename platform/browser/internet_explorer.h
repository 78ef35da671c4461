// Internet Explorer's application object: one browser window. Navigating
// records the address and, when the host allows it, opens it on the desktop.
#pragma once

#include <string>

#include "automation/member_table.h"
#include "platform/browser/url_opening.h"

namespace tw::platform::browser {

class InternetExplorer : public automation::Automatable<InternetExplorer> {
 public:
  // `opener` is called only when `open_on_desktop` is true.
  InternetExplorer(bool open_on_desktop, UrlOpener opener)
      : open_on_desktop_(open_on_desktop), opener_(std::move(opener)) {}

  static const automation::MemberTable<InternetExplorer>& Members();
  std::string_view TypeName() const override { return "IWebBrowser2"; }

  // Records "navigation" and opens the resolved URL on the desktop when
  // allowed, its scheme is one that is opened there and it is not empty.
  // Never fails: a desktop that cannot open the URL is recorded as such.
  void Navigate(std::string_view address);
  const std::string& location() const { return location_; }
  bool visible() const { return visible_; }

 private:
  bool open_on_desktop_;
  UrlOpener opener_;
  std::string location_;
  bool visible_ = false;
};

}  // namespace tw::platform::browser
