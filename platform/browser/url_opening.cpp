/*
 * Turns an address into a URL, tells by its scheme whether the desktop may open it, and starts the
 * program that does so. ResolveAddress takes the raw text; IsOpenedOnDesktop is meant for its
 * result, which is trimmed and, unless empty, has a scheme. The function made by SpawningUrlOpener
 * does not wait for the program it starts.
 */
#include "platform/browser/url_opening.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/file_uri.h"

extern char** environ;

namespace tw::platform::browser {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// `address` must not be empty, as front() needs a character; ResolveAddress makes sure of that. It
// also asks this before looking for a scheme, because "C:\a" would otherwise pass as a URL with
// the scheme "C".
bool IsLocalPath(std::string_view address) {
  if (address.front() == '/') return true;
  if (address.size() > 2 && address[0] == '\\' && address[1] == '\\') return true;
  return address.size() >= 3 && IsAsciiLetter(address[0]) && address[1] == ':' &&
         (address[2] == '\\' || address[2] == '/');
}

// The length of the scheme (RFC 3986: a letter, then letters, digits, "+",
// "-" or "."), followed by ":"; 0 when there is none. "host:8080/..." is a
// host and port, not a scheme.
size_t SchemeLength(std::string_view url) {
  if (url.empty() || !IsAsciiLetter(url[0])) return 0;
  size_t length = 1;
  while (length < url.size() &&
         (IsAsciiLetter(url[length]) || IsAsciiDigit(url[length]) || url[length] == '+' || url[length] == '-' ||
          url[length] == '.')) {
    ++length;
  }
  if (length >= url.size() || url[length] != ':') return 0;
  size_t digits = length + 1;
  while (digits < url.size() && IsAsciiDigit(url[digits])) ++digits;
  // In "localhost:8080/x" the digits run up to the "/", so the colon marks a port and the result
  // is 0. In "mailto:a@b" no digit follows the colon, and the result is 6.
  const bool is_port = digits > length + 1 && (digits == url.size() || url[digits] == '/');
  return is_port ? 0 : length;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ResolveAddress(std::string_view address) {
  address = Trimmed(address);
  if (address.empty()) return {};
  if (IsLocalPath(address)) return FileUri(address);
  if (SchemeLength(address) > 0) return std::string(address);
  return "http://" + std::string(address);
}

std::string SchemeOf(std::string_view url) {
  std::string scheme(url.substr(0, SchemeLength(url)));
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

bool IsOpenedOnDesktop(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file";
}

UrlOpener SpawningUrlOpener(std::string program) {
  return [program = std::move(program)](const std::string& url) {
    // argv takes pointers to writable characters, hence the copies. The URL is a single argument,
    // so blanks or "&" in it are not interpreted by a shell.
    std::string program_argument = program;
    std::string url_argument = url;
    std::vector<char*> argv = {program_argument.data(), url_argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read what a person types to the host.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH and returns an error number, not -1. Zero means that the process
    // was created, not that the URL was opened.
    const int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return false;
    // The child has to be waited for, or it would stay behind as a zombie. A detached thread does
    // this so that the caller does not block, and it waits again when a signal interrupts it.
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  };
}

}  // namespace tw::platform::browser
