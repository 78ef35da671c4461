// The MIME header fields that shape a message's body: Content-Type and
// Content-Disposition with their parameters (RFC 2045, 2183, 2231).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tw::platform::ado {

// "type/subtype; name=value; ..." or "disposition; name=value". The value
// before the parameters and the parameter names are lower-cased; values
// are unquoted. An RFC 2231 name ("filename*", "filename*0*") is kept under
// its base name ("filename") with its first piece as value, undecoded.
struct MimeValue {
  std::string value;
  std::map<std::string, std::string, std::less<>> parameters;

  // The parameter's value, or the empty string.
  std::string Parameter(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return parameters.count(name) != 0; }
};

MimeValue ParseMimeValue(std::string_view field);

}  // namespace tw::platform::ado
