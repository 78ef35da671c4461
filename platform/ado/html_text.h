// The text of an HTML mail body, for an inbox table's "Contents" column when
// a message has no plain-text body. Nothing is rendered, fetched or run:
// tags are removed, script and style contents dropped, line-breaking tags
// become line breaks and the common character references are decoded.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::ado {

// UTF-8 in, UTF-8 out, line breaks as "\n".
std::string HtmlToText(std::string_view html);

}  // namespace tw::platform::ado
