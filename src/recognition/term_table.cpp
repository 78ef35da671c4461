#include "recognition/term_table.h"

#include <algorithm>
#include <stdexcept>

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
}

char* TermTable::AppendUninitialized(size_t size) {
  const size_t begin = bytes_.size();
  if (size > UINT32_MAX - begin) throw std::length_error("term table too large");
  // Growing by at least half again keeps appends linear in all.
  if (begin + size > bytes_.capacity()) bytes_.reserve(std::max(begin + size, bytes_.capacity() + bytes_.capacity() / 2));
  bytes_.resize(begin + size);
  ends_.push_back(static_cast<uint32_t>(begin + size));
  return bytes_.data() + begin;
}

void TermTable::Append(std::string_view term) {
  char* at = AppendUninitialized(term.size());
  if (!term.empty()) term.copy(at, term.size());
}

void TermTable::Clear() {
  bytes_.clear();
  ends_.clear();
}

}  // namespace tw::recognition
