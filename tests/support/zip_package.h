// Reads one part of a ZIP package (an .xlsx file) in memory, so tests can
// look at what a saved workbook holds. Stored and deflated entries only;
// enough for the packages libxlsxwriter writes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw::testing {

namespace zip_detail {

// Reads `width` bytes, at most 4, as a little-endian number by going from the last byte to the
// first. The bytes 50 4B 05 06 give 0x06054b50. A read past the end throws, which also stops a
// walk through a truncated package.
inline uint32_t Little(std::string_view bytes, size_t at, int width) {
  if (at + static_cast<size_t>(width) > bytes.size()) throw std::runtime_error("ZIP package cut short");
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// ZIP entries hold raw deflate data, and the negative window size tells zlib to expect no header
// or checksum. The output is sized beforehand, so one Z_FINISH call must reach the end of the
// stream; an entry larger than its stated size throws.
inline std::string Inflate(std::string_view packed, size_t unpacked_size) {
  std::string out(unpacked_size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2 failed");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("a deflated ZIP entry does not inflate");
  return out;
}

}  // namespace zip_detail

// The part named `name` of the package `bytes`; throws when there is none.
inline std::string ReadZipPart(std::string_view bytes, std::string_view name) {
  using zip_detail::Little;
  constexpr uint32_t kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;
  // The end record takes 22 bytes plus an optional comment, so the search starts at the last place
  // it fits and moves back. Position 0 turns into npos instead of wrapping around.
  size_t end = bytes.size() < 22 ? std::string_view::npos : bytes.size() - 22;
  while (end != std::string_view::npos && Little(bytes, end, 4) != kEndOfDirectory) end = end == 0 ? std::string_view::npos : end - 1;
  if (end == std::string_view::npos) throw std::runtime_error("not a ZIP package");
  const uint32_t entries = Little(bytes, end + 10, 2);
  size_t at = Little(bytes, end + 16, 4);
  for (uint32_t i = 0; i < entries; ++i) {
    if (Little(bytes, at, 4) != kDirectoryEntry) throw std::runtime_error("damaged ZIP directory");
    const uint32_t method = Little(bytes, at + 10, 2);
    const uint32_t packed_size = Little(bytes, at + 20, 4);
    const uint32_t size = Little(bytes, at + 24, 4);
    const uint32_t name_length = Little(bytes, at + 28, 2);
    const uint32_t extra_length = Little(bytes, at + 30, 2);
    const uint32_t comment_length = Little(bytes, at + 32, 2);
    const uint32_t local = Little(bytes, at + 42, 4);
    if (bytes.substr(at + 46, name_length) == name) {
      if (Little(bytes, local, 4) != kLocalHeader) throw std::runtime_error("damaged ZIP entry");
      // The local header has its own name and extra lengths, and its extra field may differ from
      // the directory's. A header at 0 with a 19-byte name and no extra field puts the data at 30
      // + 19 = 49.
      const size_t data = local + 30 + Little(bytes, local + 26, 2) + Little(bytes, local + 28, 2);
      const std::string_view packed = bytes.substr(data, packed_size);
      if (method == 0) return std::string(packed);
      if (method == 8) return zip_detail::Inflate(packed, size);
      throw std::runtime_error("unsupported ZIP compression method");
    }
    // A directory entry is 46 fixed bytes followed by its name, extra field and comment, so all
    // three lengths are needed to reach the next one.
    at += 46 + name_length + extra_length + comment_length;
  }
  throw std::runtime_error("no part " + std::string(name) + " in the package");
}

}  // namespace tw::testing
