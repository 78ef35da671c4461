/*
 * Builds file URIs by telling a path's form from its first characters: Windows drive path, UNC
 * path, or else a path of the host system. The two Windows forms are handled purely as text, so
 * they give the same URI on every platform; only the last form is resolved through the file system
 * library.
 */
#include "platform/file_uri.h"

#include <filesystem>

namespace tw::platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsUnreserved(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsWindowsDrivePath(std::string_view path) {
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

bool IsUncPath(std::string_view path) { return path.size() > 2 && path[0] == '\\' && path[1] == '\\'; }

std::string WithForwardSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

}  // namespace

std::string PercentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    // Plain char may be signed, and a negative value would index before kHex; the bytes C3 A9
    // become "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(c) || keep.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string FileUri(std::string_view path) {
  if (IsWindowsDrivePath(path)) {
    // The drive and its colon bypass the encoder, which would turn ":" into "%3A".
    const std::string rest = WithForwardSlashes(path.substr(2));
    return "file:///" + std::string(path.substr(0, 2)) + PercentEncode(rest, "/");
  }
  if (IsUncPath(path)) return "file://" + PercentEncode(WithForwardSlashes(path.substr(2)), "/");
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ignored);
  return "file://" + PercentEncode(absolute.lexically_normal().generic_string(), "/");
}

}  // namespace tw::platform
