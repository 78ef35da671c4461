// Internet Explorer, as the component drives it: one window per page.
#pragma once

#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

class InternetExplorer : public OutsideObject {
 public:
  // A new browser ("InternetExplorer.Application"); raises 429 when it cannot.
  static InternetExplorer Create();
  void Navigate2(const std::string& address) const;
  void SetVisible(bool visible) const;

 private:
  using OutsideObject::OutsideObject;
};

}  // namespace tw::outside
