// The text of a file a person made with some editor or spreadsheet: UTF-8,
// or UTF-16 in either byte order marked by its byte order mark (as
// spreadsheets save "Unicode text"). A UTF-8 byte order mark is dropped.
// Anything else (Latin-1, UTF-16 without a mark, binary) is refused with
// the line it goes wrong on rather than taken as broken text.
#pragma once

#include <string>
#include <string_view>

namespace tw::automation {

struct DecodedText {
  std::string text;    // UTF-8, without a byte order mark; empty on failure
  int bad_line = 0;    // 0 when decoded; else the line (from 1) of the first fault
  std::string reason;  // what is wrong there, e.g. "byte 0xE9 is not UTF-8"

  bool ok() const { return bad_line == 0; }
};

// Decodes `bytes`. Lines are counted as the text's own line breaks (LF, CR
// LF or CR) before the fault. A NUL character is refused too: no text file
// holds one, and a UTF-16 file without its mark is full of them.
DecodedText DecodeTextFile(std::string_view bytes);

}  // namespace tw::automation
