// A document's body as a saved file: HTML, with tables as <table>, or plain
// text, with a table's cells separated by tabs and one line per row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/word/word_document.h"

namespace tw::platform::word {

// A complete UTF-8 HTML page titled `title`: one <p> per paragraph, one
// <table> per table; all text escaped.
std::string RenderHtml(const Document& document, std::string_view title);

// UTF-8 text, one line per paragraph and per table row, "\n" after each.
// Paragraph marks within a cell become "\n" as well.
std::string RenderText(const Document& document);

// A 64-bit fingerprint of RenderText(document), made without building the
// text: equal texts give equal fingerprints, different ones (all but
// certainly) different ones. Word's Saved compares these.
uint64_t TextFingerprint(const Document& document);

// Text with &, <, >, " and ' escaped for HTML, line breaks as <br>.
std::string EscapeHtml(std::string_view text);

}  // namespace tw::platform::word
