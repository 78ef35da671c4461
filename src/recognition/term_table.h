// The recognizer's terms by slot, held one after the other in one buffer:
// a list of tens of thousands of terms costs two allocations, not one per
// term, and is read from memory in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tw::recognition {

class TermTable {
 public:
  TermTable() = default;
  // The table holding `terms` in order.
  explicit TermTable(const std::vector<std::string>& terms);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Term `slot`, below size(); the view lasts until the table next grows.
  std::string_view operator[](size_t slot) const {
    const uint32_t begin = slot == 0 ? 0 : ends_[slot - 1];
    return std::string_view(bytes_.data() + begin, ends_[slot] - begin);
  }
  // Every term's bytes, in slot order.
  std::string_view bytes() const { return bytes_; }

  // Room for `terms` more terms of `bytes` bytes in all, made at once.
  void Reserve(size_t terms, size_t bytes);
  // Appends term size() and returns where its bytes lie, for the caller
  // to change them in place (not their number). Throws std::length_error
  // when the table would pass 4 GB.
  char* Append(std::string_view term);
  void Clear();

  size_t MemoryBytes() const { return bytes_.capacity() + ends_.capacity() * sizeof(uint32_t); }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const TermTable* table, size_t slot) : table_(table), slot_(slot) {}
    std::string_view operator*() const { return (*table_)[slot_]; }
    Iterator& operator++() {
      ++slot_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++slot_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.slot_ == b.slot_; }

   private:
    const TermTable* table_ = nullptr;
    size_t slot_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;  // term i is bytes_[ends_[i - 1], ends_[i]), from 0 for i = 0
};

}  // namespace tw::recognition
