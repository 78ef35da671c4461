// Large buffers filled right after they are made (a list file read whole,
// the tables built from it) pay one page fault per 4 KB page on first
// touch; on virtual machines that is most of their cost. Asking for large
// pages before the first touch turns 512 of those faults into one.
#pragma once

#include <cstddef>
#include <vector>

namespace tw::system {

// Asks the operating system to back the whole 2 MB blocks inside
// [data, data + bytes) with large pages when they are first touched. Only a
// hint: does nothing where large pages are not offered, or for buffers too
// small to hold such a block. Call it before the buffer is written.
void PreferLargePages(void* data, size_t bytes);

// Makes the pages of [data, data + bytes) present and writable in one
// request, for a buffer about to be filled whole: one call instead of a
// page fault per page. Only a hint, like PreferLargePages; call it after.
void PopulateForWriting(void* data, size_t bytes);

// The same for a vector's reserved storage.
template <class T>
void PreferLargePages(std::vector<T>& reserved) {
  PreferLargePages(reserved.data(), reserved.capacity() * sizeof(T));
}

// Both, for a buffer of `bytes` about to be filled whole: large pages where
// they fit, the rest made present in one request.
inline void PrepareForFilling(void* data, size_t bytes) {
  PreferLargePages(data, bytes);
  PopulateForWriting(data, bytes);
}

template <class T>
void PrepareForFilling(std::vector<T>& reserved) {
  PrepareForFilling(reserved.data(), reserved.capacity() * sizeof(T));
}

}  // namespace tw::system
