// Storage for the rows of arrays and worksheets. A report holds hundreds of
// thousands of rows at once; drawn one by one from the general heap, every
// 4 KB page they fill costs a page fault on first touch, and on virtual
// machines those faults are a large part of the report's time. Once the
// rows held pass a few megabytes, further rows come from 4 MB blocks, one
// size of row per block; from a size's second block on, the blocks ask for
// large pages: one fault per 2 MB. Programs holding fewer rows never touch
// a block, so they keep the general heap's footprint.
//
// Thread-safe: a row may be made on one thread and freed on another.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace tw::automation {

// A pool of row storage. One pool serves the process (ProcessRowPool);
// tests make their own.
class RowPool {
 public:
  // Storage is drawn from blocks while more than `pool_from_bytes` of rows
  // are held (including the row being made).
  explicit RowPool(size_t pool_from_bytes);
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // `bytes` of storage aligned for any fundamental type; raises
  // std::bad_alloc when memory runs out.
  void* Allocate(size_t bytes);
  // Returns storage Allocate gave for the same `bytes`.
  void Release(void* storage, size_t bytes) noexcept;

  // For tests: whether `storage` lies in one of the pool's blocks, and how
  // many blocks the pool holds (in use or kept for reuse).
  bool InBlock(const void* storage) const;
  size_t blocks_held() const;

  static constexpr size_t kBlockBytes = size_t{4} << 20;
  // Larger rows are rare and big enough for the general heap to serve well.
  static constexpr size_t kLargestPooled = 4096;

 private:
  static constexpr size_t kGranule = 16;
  struct FreeSlot {
    FreeSlot* next;
  };
  // The blocks serving one size of row: freed slots first, then the unused
  // end of the newest block.
  struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    size_t live = 0;
    std::vector<char*> blocks;
  };

  static size_t Rounded(size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }
  bool IsBlockLocked(const void* storage) const;
  char* TakeBlockLocked();
  // Gives back every block of a class that holds no row any more: one is
  // kept for the next class that needs one, the rest go to the system.
  void RetireLocked(SizeClass& size_class);

  const size_t pool_from_bytes_;
  mutable std::mutex mutex_;
  size_t live_bytes_ = 0;  // every row held, from blocks or not
  std::vector<SizeClass> classes_;
  std::vector<char*> blocks_in_use_;  // sorted
  char* spare_ = nullptr;
};

// The pool every RowAllocator draws from; pools from 4 MB of rows held.
RowPool& ProcessRowPool();

// A stateless allocator over ProcessRowPool, for the containers that hold
// rows (any two compare equal, so rows move between containers freely).
template <class T>
class RowAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t));

  RowAllocator() = default;
  template <class U>
  RowAllocator(const RowAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(ProcessRowPool().Allocate(count * sizeof(T)));
  }
  void deallocate(T* storage, size_t count) noexcept { ProcessRowPool().Release(storage, count * sizeof(T)); }

  friend bool operator==(const RowAllocator&, const RowAllocator&) { return true; }
};

}  // namespace tw::automation
