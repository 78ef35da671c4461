// The Internet Explorer stand-in: "InternetExplorer.Application" is a
// browser window that records every navigation and, only when the host asks
// for it (StandInSettings::open_urls_on_desktop), hands the URL to the
// desktop's URL opener (xdg-open), started without a shell.
//
// Only http, https, mailto and file URLs are opened; others and an empty
// address are recorded and not opened. A bare host name (the form the
// vendor web address takes) is loaded as "http://" + name, as Internet
// Explorer does.
//
// Transcript events (kind {fields}):
//   navigation {url, location, opened}: Navigate2 or Navigate was called;
//     `url` is the address as passed, `location` the URL it resolved to
//     (empty for an empty address), `opened` whether the desktop opener
//     was started for it.
//   browser_visible {visible}: the window's Visible was set.
#pragma once

#include "platform/browser/internet_explorer.h"
#include "platform/browser/url_opening.h"
#include "platform/stand_in_settings.h"

namespace tw::platform::browser {

inline constexpr const char* kProgId = "InternetExplorer.Application";

// Registers "InternetExplorer.Application" with the desktop opener
// (SpawningUrlOpener()); each creation makes a new window.
void Register(const StandInSettings& settings);

// The same with another opener, for tests and hosts that open URLs their
// own way.
void Register(const StandInSettings& settings, UrlOpener opener);

}  // namespace tw::platform::browser
