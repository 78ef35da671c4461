// Turning an address given to the browser into the URL it loads, and
// handing that URL to the desktop's URL opener without a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw::platform::browser {

// Opens `url` on the desktop; returns whether the opener was started.
using UrlOpener = std::function<bool(const std::string& url)>;

// The URL that Internet Explorer loads for an address typed or passed to
// Navigate2: an address with a scheme as it is; a local path ("/a/b",
// "C:\a\b", "\\server\share") as a file URI; anything else, such as a bare
// host name "www.example.com" or "localhost:8080", with "http://" in front.
// Blanks around the address are dropped; an empty address stays empty.
std::string ResolveAddress(std::string_view address);

// The URL's scheme in lower case ("http"), or empty when it has none.
std::string SchemeOf(std::string_view url);

// Only these are handed to the desktop: http, https, mailto and file. Others
// ("javascript:", "ftp:", registered handlers) could start arbitrary
// programs, so they are recorded and never opened.
bool IsOpenedOnDesktop(std::string_view url);

// An opener that starts `program` with the URL as its one argument, found on
// PATH, directly (posix_spawnp, no shell), with standard input from
// /dev/null; the child is reaped in the background and never waited for.
UrlOpener SpawningUrlOpener(std::string program = "xdg-open");

}  // namespace tw::platform::browser
