// The host's recognizer site as the component sees it
// (automation::ISmartTagRecognizerSite): Office's own site by vtable, or any
// IDispatch object (a script class playing Office) late-bound by name.
#pragma once

#include <memory>

#include "automation/smart_tags.h"
#include "tagwright.h"

namespace tw::server {

// The site for `site` (which the caller keeps alive during Recognize); raises
// 13 when it is neither a site nor an automation object.
std::unique_ptr<automation::ISmartTagRecognizerSite> SiteFor(IUnknown* site);
// The same for a site that came through a late-bound call.
std::unique_ptr<automation::ISmartTagRecognizerSite> SiteFor(const automation::ObjectRef& site);

}  // namespace tw::server
