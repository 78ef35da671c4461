/*
 * Starts a browser by its program identifier and steers it by member name; a new window stays
 * hidden until SetVisible(true).
 */
#include "outside/internet_explorer.h"

#include "automation/registry.h"

namespace tw::outside {

InternetExplorer InternetExplorer::Create() {
  return InternetExplorer(automation::CreateObject("InternetExplorer.Application"));
}

void InternetExplorer::Navigate2(const std::string& address) const { Get("Navigate2", {address}); }
void InternetExplorer::SetVisible(bool visible) const { Set("Visible", visible); }

}  // namespace tw::outside
