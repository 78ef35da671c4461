/*
 * Serves row storage from the general heap until the bytes held pass a threshold, then cuts slots
 * from 4 MB blocks, one size of slot to a block. Allocate and Release round the byte count alike
 * and find the size class from it, so a row must be released with the count it was allocated with.
 * One mutex guards the byte total, the size classes and the sorted block list; functions ending in
 * Locked need it held. When a class's last row goes, its blocks are retired and at most one is
 * kept as a spare.
 */
#include "automation/row_storage.h"

#include <algorithm>
#include <cstdint>

#include "system/large_pages.h"

namespace tw::automation {

namespace {

constexpr size_t kProcessPoolFrom = size_t{4} << 20;

// Clears the low 22 bits, so with 4 MB blocks 0x1234567 gives 0x1000000.
uintptr_t BlockBase(const void* storage) {
  return reinterpret_cast<uintptr_t>(storage) & ~(uintptr_t{RowPool::kBlockBytes} - 1);
}

void FreeBlock(char* block) { ::operator delete(block, std::align_val_t{RowPool::kBlockBytes}); }

}  // namespace

// Classes are indexed by rounded size / 16, up to 4096 / 16 = 256, hence 257 entries; index 0
// stays unused because at least one granule is allocated.
RowPool::RowPool(size_t pool_from_bytes)
    : pool_from_bytes_(pool_from_bytes), classes_(kLargestPooled / kGranule + 1) {}

RowPool::~RowPool() {
  for (char* block : blocks_in_use_) FreeBlock(block);
  if (spare_) FreeBlock(spare_);
}

void* RowPool::Allocate(size_t bytes) {
  const size_t rounded = Rounded(std::max<size_t>(bytes, 1));
  {
    std::lock_guard lock(mutex_);
    live_bytes_ += rounded;
    if (rounded <= kLargestPooled && live_bytes_ > pool_from_bytes_) {
      SizeClass& size_class = classes_[rounded / kGranule];
      void* slot;
      if (size_class.free) {
        slot = size_class.free;
        size_class.free = size_class.free->next;
      } else {
        // Without a block both pointers are null and the difference is 0, so a size's first row
        // comes here too. A tail shorter than a slot is left unused: 48-byte rows fill 87381 slots
        // and leave 16 bytes.
        if (static_cast<size_t>(size_class.end - size_class.next) < rounded) {
          char* block;
          try {
            // Room first, so that nothing can fail once the block is taken.
            size_class.blocks.reserve(size_class.blocks.size() + 1);
            blocks_in_use_.reserve(blocks_in_use_.size() + 1);
            block = TakeBlockLocked();
          } catch (...) {
            live_bytes_ -= rounded;
            throw;
          }
          // A size's first block takes ordinary pages: a size with few
          // rows then costs the pages it touches, not a 2 MB page.
          if (!size_class.blocks.empty()) system::PreferLargePages(block, kBlockBytes);
          size_class.blocks.push_back(block);
          size_class.next = block;
          size_class.end = block + kBlockBytes;
        }
        slot = size_class.next;
        size_class.next += rounded;
      }
      ++size_class.live;
      return slot;
    }
  }
  // The heap is called without the lock. The bytes were already counted, so a failure must take
  // them back under a new lock.
  try {
    return ::operator new(bytes);
  } catch (...) {
    std::lock_guard lock(mutex_);
    live_bytes_ -= rounded;
    throw;
  }
}

void RowPool::Release(void* storage, size_t bytes) noexcept {
  if (!storage) return;
  const size_t rounded = Rounded(std::max<size_t>(bytes, 1));
  {
    std::lock_guard lock(mutex_);
    live_bytes_ -= rounded;
    // Size alone does not tell where a row came from: small rows made below the threshold are on
    // the heap, so the address decides.
    if (rounded <= kLargestPooled && IsBlockLocked(storage)) {
      SizeClass& size_class = classes_[rounded / kGranule];
      // The link to the next free slot is written into the freed row itself; its contents are gone
      // from here on.
      auto* slot = static_cast<FreeSlot*>(storage);
      slot->next = size_class.free;
      size_class.free = slot;
      if (--size_class.live == 0) RetireLocked(size_class);
      return;
    }
  }
  ::operator delete(storage);
}

bool RowPool::IsBlockLocked(const void* storage) const {
  // Blocks are aligned to their size, so the block holding any address of
  // it starts at the address rounded down.
  auto* base = reinterpret_cast<char*>(BlockBase(storage));
  return std::binary_search(blocks_in_use_.begin(), blocks_in_use_.end(), base);
}

char* RowPool::TakeBlockLocked() {
  char* block = spare_;
  if (block) {
    spare_ = nullptr;
  } else {
    block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t{kBlockBytes}));
  }
  blocks_in_use_.insert(std::upper_bound(blocks_in_use_.begin(), blocks_in_use_.end(), block), block);
  return block;
}

void RowPool::RetireLocked(SizeClass& size_class) {
  for (char* block : size_class.blocks) {
    blocks_in_use_.erase(std::lower_bound(blocks_in_use_.begin(), blocks_in_use_.end(), block));
    if (spare_) {
      FreeBlock(block);
    } else {
      spare_ = block;
    }
  }
  // The free list and the slot pointers lead into blocks just given back, so they must be cleared
  // with the block list.
  size_class = SizeClass();
}

bool RowPool::InBlock(const void* storage) const {
  std::lock_guard lock(mutex_);
  return IsBlockLocked(storage);
}

size_t RowPool::blocks_held() const {
  std::lock_guard lock(mutex_);
  return blocks_in_use_.size() + (spare_ ? 1 : 0);
}

RowPool& ProcessRowPool() {
  // Never destroyed: rows may be freed by other objects' destructors at exit.
  static RowPool* const pool = new RowPool(kProcessPoolFrom);
  return *pool;
}

}  // namespace tw::automation
