/*
 * Packs terms into one byte buffer and records where each ends, which is where the next begins.
 */
#include "recognition/term_table.h"

#include <stdexcept>

#include "system/large_pages.h"

namespace tw::recognition {

TermTable::TermTable(const std::vector<std::string>& terms) {
  size_t bytes = 0;
  for (const std::string& term : terms) bytes += term.size();
  Reserve(terms.size(), bytes);
  for (const std::string& term : terms) Append(term);
}

void TermTable::Reserve(size_t terms, size_t bytes) {
  ends_.reserve(ends_.size() + terms);
  bytes_.reserve(bytes_.size() + bytes);
  // Pages faulted in one at a time cost more than filling them.
  system::PrepareForFilling(ends_);
  system::PrepareForFilling(bytes_.data(), bytes_.capacity());
}

char* TermTable::Append(std::string_view term) {
  const size_t begin = bytes_.size();
  // Ends are 32-bit. Earlier calls kept begin within that range, so the subtraction cannot wrap,
  // as adding the sizes might.
  if (term.size() > UINT32_MAX - begin) throw std::length_error("term table too large");
  bytes_.append(term);
  ends_.push_back(static_cast<uint32_t>(bytes_.size()));
  // Taken after the append, which may have moved the buffer.
  return bytes_.data() + begin;
}

void TermTable::Clear() {
  bytes_.clear();
  ends_.clear();
}

}  // namespace tw::recognition
