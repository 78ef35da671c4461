// Text helpers for counting as the Office host counts: strings are UTF-8 in
// C++, while positions, lengths and limits on the host's side are UTF-16 code
// units. Every function here is pure and may be called from any thread.
//
// Invalid UTF-8 is decoded the way the host's converters do: each maximal
// ill-formed subsequence (at most one lead byte and the continuation bytes
// that can still follow it) becomes one U+FFFD, which counts one UTF-16 unit.
// All counting below follows that rule, so lengths agree with Utf8ToUtf16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::automation {

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t cp);

// A byte that continues a UTF-8 sequence (10xxxxxx), never the start of a
// character.
constexpr bool IsUtf8ContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `bytes`
// (Unicode's definition: no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 when it is not one. ASCII counts 1.
size_t WellFormedUtf8Length(std::string_view bytes);

// Unicode simple lower-case mapping of one code point (U+0130 -> U+0069,
// U+03A3 -> U+03C3 whatever follows it). The result always has the same
// UTF-16 length as the argument. Values that are not code points come back
// unchanged.
char32_t SimpleLowercase(char32_t c);

// Lower-cases every character with SimpleLowercase, so UTF-16 positions in
// the result are those of the argument. The UTF-8 byte length may change
// (U+0130 is two bytes, "i" one). Invalid UTF-8 sequences become U+FFFD,
// so the result is always valid UTF-8. ASCII runs are handled eight bytes
// at a time.
std::string LowercaseSimple(std::string_view utf8);

// Same for UTF-16; lone surrogates stay as they are.
std::u16string LowercaseSimple(std::u16string_view utf16);

// Number of UTF-16 code units of the decoded text.
size_t Utf16Length(std::string_view utf8);

// The longest prefix of whole characters whose UTF-16 length is at most
// max_units. A surrogate pair that does not fit is dropped whole. Bytes are
// copied as they are, invalid ones included.
std::string TruncateUtf16(std::string_view utf8, size_t max_units);

// UTF-16 units of the characters that begin before byte_offset (an offset
// inside a character counts that character whole); offsets past the end
// count the whole text. One pass over the prefix: for many offsets into one
// text, use Utf16PositionMap.
size_t Utf16UnitsBefore(std::string_view utf8, size_t byte_offset);

// Byte offsets of one UTF-8 text to UTF-16 unit counts (a 1-based host
// position is UnitsBefore(offset) + 1), for many offsets in any order.
// Built once per text in one pass; it keeps a checkpoint every
// kCheckpointBytes bytes (16 bytes each, about 6% of the text's size;
// nothing for ASCII-only text), so a query decodes less than
// kCheckpointBytes bytes. Holds a view: the text must outlive the map.
// Const member functions may be called from several threads.
class Utf16PositionMap {
 public:
  static constexpr size_t kCheckpointBytes = 256;

  explicit Utf16PositionMap(std::string_view utf8);

  // Same meaning as Utf16UnitsBefore(text, byte_offset).
  size_t UnitsBefore(size_t byte_offset) const;

  size_t total_units() const { return total_units_; }

 private:
  struct Checkpoint {
    size_t byte;   // first character start at or after the block's start
    size_t units;  // UTF-16 units before it
  };

  std::string_view text_;
  size_t total_units_ = 0;
  bool ascii_only_ = true;
  std::vector<Checkpoint> checkpoints_;  // one per block, empty when ASCII-only
};

}  // namespace tw::automation
