/*
 * Turns raw header values into the text a reader sees. DecodeHeaderText scans a value once, asks
 * EncodedWordAt at each position for an encoded word, and holds decoded bytes back until a run of
 * words in one charset ends. ParseAddressList cuts a list at its separators and hands each piece
 * to AddressOf, which finds address and name and passes the name through DecodeHeaderText.
 * Separators are looked for in the raw text, before decoding, so a comma that comes out of an
 * encoded word splits nothing.
 */
#include "platform/ado/mail_header_text.h"

#include <optional>

#include "platform/ado/ascii_text.h"
#include "platform/ado/mail_encodings.h"

namespace tw::platform::ado {

namespace {

// `charset` is a view into the raw header, so a word must not outlive that text. `bytes` have lost
// their transfer encoding but are still in that charset.
struct EncodedWord {
  std::string_view charset;
  std::string bytes;
  size_t length = 0;  // of the whole "=?...?=" in the raw text
};

// Encoded words are at most 75 characters; longer ones occur, but a search
// for the end of one stops here so a header full of "=?" stays cheap.
constexpr size_t kMaxEncodedWord = 1024;

// The encoded word starting at `text`, or nullopt when none starts there.
std::optional<EncodedWord> EncodedWordAt(std::string_view text) {
  if (text.substr(0, 2) != "=?") return std::nullopt;
  text = text.substr(0, kMaxEncodedWord);
  const size_t charset_end = text.find('?', 2);
  // In "=?utf-8?Q?a_b?=" charset_end is 7, the encoding letter sits at 8 and the payload fills 10
  // to 12, which makes length 15. An empty charset is refused because DecodeHeaderText takes an
  // empty pending_charset to mean that nothing is pending. The size test covers the two reads
  // below.
  if (charset_end == std::string_view::npos || charset_end == 2 || charset_end + 2 >= text.size()) {
    return std::nullopt;
  }
  const char encoding = text[charset_end + 1];
  if (text[charset_end + 2] != '?') return std::nullopt;
  const size_t payload_start = charset_end + 3;
  // The search starts behind the third "?": in "=?utf-8?Q?=41?=" that mark and the payload's own
  // "=" would otherwise pass for the end.
  const size_t end = text.find("?=", payload_start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view payload = text.substr(payload_start, end - payload_start);
  for (char c : text.substr(0, end)) {
    if (IsBlank(c)) return std::nullopt;
  }
  EncodedWord word;
  word.charset = text.substr(2, charset_end - 2);
  if (encoding == 'B' || encoding == 'b') {
    word.bytes = DecodeBase64(payload);
  } else if (encoding == 'Q' || encoding == 'q') {
    word.bytes = DecodeQuotedPrintable(payload, true);
  } else {
    return std::nullopt;
  }
  // Converting an empty text tests whether the charset is known. DecodeHeaderText dereferences its
  // own conversion without a check and relies on this.
  if (!CharsetToUtf8("", word.charset)) return std::nullopt;
  word.length = end + 2;
  return word;
}

// Removes quoting (and quoted-pair backslashes) and comments from a phrase.
std::string UnquotedPhrase(std::string_view text, std::string* comment = nullptr) {
  std::string out;
  bool quoted = false;
  int comment_depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && (quoted || comment_depth > 0) && i + 1 < text.size()) {
      const char escaped = text[++i];
      if (comment_depth == 0) {
        out += escaped;
      } else if (comment) {
        *comment += escaped;
      }
      continue;
    }
    if (comment_depth > 0) {
      if (c == '(') ++comment_depth;
      // Only the outermost parentheses go: "(a (b) c)" yields the comment "a (b) c".
      if (c == ')' && --comment_depth == 0) continue;
      if (comment) *comment += c;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '(' && !quoted) {
      ++comment_depth;
    } else {
      out += c;
    }
  }
  return out;
}

MailAddress AddressOf(std::string_view piece) {
  MailAddress address;
  // The angle address, found outside quoted strings and comments.
  bool quoted = false;
  int comment_depth = 0;
  size_t open = std::string_view::npos;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c == '\\') {
      ++i;
    } else if (comment_depth > 0) {
      comment_depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++comment_depth;
    } else if (!quoted && c == '<') {
      open = i;
      break;
    }
  }
  if (open != std::string_view::npos) {
    const size_t close = piece.find('>', open);
    // Without a closing ">" the address runs to the end of the piece.
    address.address = std::string(Trimmed(piece.substr(open + 1, close == std::string_view::npos ? close : close - open - 1)));
    // Quoting is removed before decoding, so quotes and parentheses that come out of an encoded
    // word stay part of the name.
    address.display_name = DecodeHeaderText(Trimmed(UnquotedPhrase(piece.substr(0, open))));
    return address;
  }
  std::string comment;
  address.address = std::string(Trimmed(UnquotedPhrase(piece, &comment)));
  address.display_name = DecodeHeaderText(Trimmed(comment));
  return address;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string DecodeHeaderText(std::string_view raw) {
  std::string out;
  std::string pending;          // decoded bytes of adjacent words of one charset
  std::string pending_charset;
  std::string blanks;           // blanks seen since the last word or text
  bool after_word = false;
  auto flush = [&] {
    if (!pending_charset.empty()) out += *CharsetToUtf8(pending, pending_charset);
    pending.clear();
    pending_charset.clear();
  };
  for (size_t i = 0; i < raw.size();) {
    if (std::optional<EncodedWord> word = EncodedWordAt(raw.substr(i))) {
      // Words join only when their charsets are spelled alike. "=?utf-8?Q?=C3?= =?utf-8?Q?=A9?="
      // gathers the bytes C3 A9 and gives one U+00E9; converted one by one, each half would be
      // malformed.
      const bool joins = after_word && std::string_view(pending_charset) == word->charset;
      if (!joins) {
        flush();
        if (!after_word) out += blanks;
      }
      blanks.clear();
      if (pending_charset.empty()) pending_charset = std::string(word->charset);
      pending += word->bytes;
      after_word = true;
      i += word->length;
      continue;
    }
    const char c = raw[i++];
    if (IsBlank(c)) {
      blanks += c == '\t' ? '\t' : ' ';
      continue;
    }
    // Held bytes must go out before the blanks and the character that follow them in the header.
    flush();
    out += blanks;
    blanks.clear();
    out += c;
    after_word = false;
  }
  flush();
  out += blanks;
  return SanitizeUtf8(out);
}

std::vector<MailAddress> ParseAddressList(std::string_view raw) {
  std::vector<MailAddress> addresses;
  std::string_view rest = raw;
  size_t start = 0;
  bool quoted = false;
  bool in_angle = false;
  int comment_depth = 0;
  auto take = [&](size_t end) {
    const std::string_view piece = Trimmed(rest.substr(start, end - start));
    if (!piece.empty()) {
      MailAddress address = AddressOf(piece);
      // A lone "<>" has neither address nor name and is dropped; "Jo <>" stays for its name.
      if (!address.address.empty() || !address.display_name.empty()) addresses.push_back(std::move(address));
    }
    start = end + 1;
  };
  // At most one of quoted, in_angle and comment_depth is active, since each is entered only while
  // the others are off. Separators count only when none is.
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '\\') {
      ++i;
    } else if (comment_depth > 0) {
      comment_depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    } else if (quoted) {
      quoted = c != '"';
    } else if (in_angle) {
      in_angle = c != '>';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++comment_depth;
    } else if (c == '<') {
      in_angle = true;
    } else if (c == ',' || c == ';') {
      take(i);
    } else if (c == ':') {
      start = i + 1;  // a group's name
    }
  }
  take(rest.size());
  return addresses;
}

std::string ShownNames(const std::vector<MailAddress>& addresses) {
  std::string joined;
  for (const MailAddress& address : addresses) {
    if (!joined.empty()) joined += "; ";
    joined += address.Shown();
  }
  return joined;
}

std::pair<std::string, std::string> SplitSubjectPrefix(std::string_view subject) {
  // Counting up to four is enough to tell a prefix from a longer word: "RE: Hi" gives {"RE: ",
  // "Hi"}, while "Note: x" has four letters and stays whole. The two results joined are again the
  // subject.
  size_t letters = 0;
  while (letters < subject.size() && letters < 4 && IsAsciiLetter(subject[letters])) ++letters;
  if (letters == 0 || letters > 3 || letters >= subject.size() || subject[letters] != ':') {
    return {"", std::string(subject)};
  }
  size_t end = letters + 1;
  if (end < subject.size() && subject[end] == ' ') ++end;
  return {std::string(subject.substr(0, end)), std::string(subject.substr(end))};
}

}  // namespace tw::platform::ado
