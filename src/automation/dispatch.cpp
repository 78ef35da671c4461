/*
 * Carries late-bound calls from the caller to the object. The caller gathers values and pointers
 * to its own variables in Arguments, whose Slots hold up to four in place and move to the heap
 * beyond that. Call, Put and CallObject check the object handle, then hand the member name, the
 * call kind and the arguments to the object's Invoke. CallArgs is a row of pointers to parameters,
 * so the callee writes straight through to what they point at. SameName and NameHash read names
 * eight bytes at a time through the same case folding, which keeps them in agreement.
 */
#include "automation/dispatch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "automation/error.h"

namespace tw::automation {

Arguments::Slots::Slots(const Slots& other) {
  reserve(other.size_);
  for (const Slot& slot : other) push_back(slot);
}

// A heap block changes hands by pointer. Inline slots live inside the other object, so they must
// be moved one by one. Either way the source ends empty and inline, ready for reuse.
Arguments::Slots::Slots(Slots&& other) noexcept {
  if (other.on_heap()) {
    data_ = std::exchange(other.data_, other.inline_slots());
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, kInlineSlots);
    return;
  }
  for (Slot& slot : other) new (data_ + size_++) Slot(std::move(slot));
  other.Destroy();
}

// The parameter is already a separate object, so self-assignment is harmless. Rebuilding in place
// relies on the move constructor being noexcept: a throw after Destroy would leave no valid object
// here.
Arguments::Slots& Arguments::Slots::operator=(Slots other) noexcept {
  Destroy();
  new (this) Slots(std::move(other));
  return *this;
}

Arguments::Slots::~Slots() { Destroy(); }

// Also resets to the empty inline state, so the object can be filled or destroyed again. The block
// must be freed before capacity_ is reset, because on_heap() judges by capacity_ alone.
void Arguments::Slots::Destroy() {
  std::destroy(data_, data_ + size_);
  if (on_heap()) std::allocator<Slot>().deallocate(data_, capacity_);
  data_ = inline_slots();
  size_ = 0;
  capacity_ = kInlineSlots;
}

Arguments::Slot& Arguments::Slots::at(size_t index) {
  if (index >= size_) throw std::out_of_range("argument " + std::to_string(index) + " of " + std::to_string(size_));
  return data_[index];
}

const Arguments::Slot& Arguments::Slots::at(size_t index) const { return const_cast<Slots&>(*this).at(index); }

// Grows to exactly the capacity asked for and never shrinks. Growth moves the slots, so pointers
// and references to them, and those to values held inside them, end here.
void Arguments::Slots::reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  Slot* moved = std::allocator<Slot>().allocate(capacity);
  std::uninitialized_move(data_, data_ + size_, moved);
  std::destroy(data_, data_ + size_);
  if (on_heap()) std::allocator<Slot>().deallocate(data_, capacity_);
  data_ = moved;
  capacity_ = capacity;
}

// Taking the slot by value means that pushing a copy of one of this object's own slots survives
// the reallocation that may follow.
void Arguments::Slots::push_back(Slot slot) {
  emplace_back(std::move(slot.name), std::move(slot.value), slot.reference);
}

Arguments::Arguments(std::initializer_list<Variant> values) {
  slots_.reserve(values.size());
  for (const Variant& value : values) slots_.emplace_back(value);
}

Arguments& Arguments::Value(Variant value) {
  slots_.emplace_back(std::move(value));
  return *this;
}

// The slot's own value stays a default Variant; Slot::get() follows the pointer instead.
Arguments& Arguments::Ref(Variant& variable) {
  slots_.emplace_back({}, Variant(), &variable);
  return *this;
}

Arguments& Arguments::Named(std::string name, Variant value) {
  slots_.emplace_back(std::move(name), std::move(value), nullptr);
  return *this;
}

Arguments& Arguments::NamedRef(std::string name, Variant& variable) {
  slots_.emplace_back(std::move(name), Variant(), &variable);
  return *this;
}

// parameters_ views owned_, so owned_ must stay declared before it in the class: members are
// initialised in that order. This self-reference is also why copying is deleted.
CallArgs::CallArgs(std::string_view member, std::vector<Variant*> parameters)
    : member_(member), owned_(std::move(parameters)), parameters_(owned_) {}

CallArgs::CallArgs(std::string_view member, std::span<Variant* const> parameters)
    : member_(member), parameters_(parameters) {}

Dispatch::~Dispatch() = default;

bool Dispatch::Implements(std::string_view) const { return false; }

std::optional<std::vector<std::string>> Dispatch::ParameterNames(std::string_view) const { return std::nullopt; }

std::vector<std::string> Dispatch::MemberNames() const { return {}; }

namespace {

// The reference returned is good only while the caller's handle keeps the object alive.
Dispatch& Target(const ObjectRef& object, std::string_view member) {
  if (!object) {
    Raise(vberr::kObjectNotSet, "Automation",
          "Object variable not set: cannot use ." + std::string(member) + " on Nothing");
  }
  return *object;
}

}  // namespace

Variant Call(const ObjectRef& object, std::string_view member, Arguments& arguments) {
  return Target(object, member).Invoke(member, CallKind::kCall, arguments);
}

// The values are copied into a local Arguments, so anything the callee writes to them is lost when
// the call returns. Use the other overload with Ref to get changes back.
Variant Call(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values) {
  Arguments arguments(values);
  return Call(object, member, arguments);
}

void Put(const ObjectRef& object, std::string_view member, Variant value) {
  Arguments arguments;
  arguments.Value(std::move(value));
  Target(object, member).Invoke(member, CallKind::kPut, arguments);
}

// The new value is appended to the caller's own indexes and stays there afterwards, so build fresh
// indexes for each put.
void Put(const ObjectRef& object, std::string_view member, Arguments& indexes, Variant value) {
  indexes.Value(std::move(value));
  Target(object, member).Invoke(member, CallKind::kPut, indexes);
}

ObjectRef CallObject(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values) {
  Arguments arguments(values);
  return CallObject(object, member, arguments);
}

ObjectRef CallObject(const ObjectRef& object, std::string_view member, Arguments& arguments) {
  Variant result = Call(object, member, arguments);
  if (!result.IsObject()) {
    Raise(vberr::kTypeMismatch, "Automation",
          "Type mismatch: ." + std::string(member) + " returned " + std::string(TypeNameOf(result.type())) +
              ", not an object");
  }
  return result.ToObject();
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101u;

template <class Word>
Word LoadBytes(const char* from) {
  // memcpy allows any alignment. The swap on big-endian machines keeps the first character in the
  // lowest byte everywhere.
  Word word;
  std::memcpy(&word, from, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof word == 8) word = __builtin_bswap64(word);
    if constexpr (sizeof word == 4) word = __builtin_bswap32(word);
  }
  return word;
}

// Up to eight bytes of `text` from `at`, the first in the lowest byte, zeros
// past the end: whole words, two overlapping halves, or three single bytes.
uint64_t LoadWord(std::string_view text, size_t at) {
  const char* from = text.data() + at;
  const size_t count = std::min<size_t>(8, text.size() - at);
  if (count == 8) return LoadBytes<uint64_t>(from);
  if (count >= 4) {
    // With 6 bytes the halves cover bytes 0-3 and 2-5, the second shifted by 16 bits. Bytes 2 and
    // 3 land on themselves, so the OR leaves them unchanged.
    return LoadBytes<uint32_t>(from) | uint64_t{LoadBytes<uint32_t>(from + count - 4)} << (8 * (count - 4));
  }
  const auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(from[i])} << (8 * i); };
  // One byte is read three times, two bytes as 0, 1, 1 and three as 0, 1, 2, without a loop.
  return count == 0 ? 0 : byte(0) | byte(count / 2) | byte(count - 1);
}

// The word with its ASCII capitals made small, eight bytes at once; other
// bytes (non-ASCII ones included) are left alone, as COM's name look-up
// folds only ASCII.
uint64_t FoldAsciiWord(uint64_t word) {
  // Clearing the top bits keeps each sum inside its byte: at most 0x7f + 0x3f = 0xbe, so nothing
  // carries into the neighbour.
  const uint64_t low_seven = word & (0x7f * kEveryByte);
  const uint64_t from_a = low_seven + (0x80 - 'A') * kEveryByte;     // top bit set from 'A' on
  const uint64_t past_z = low_seven + (0x80 - 'Z' - 1) * kEveryByte;  // top bit set past 'Z'
  // 'A' (0x41) gives 0x80 and 0x66, so it counts as a capital; '[' (0x5b) gives 0x80 in the second
  // sum and drops out. ~word excludes bytes such as 0xC1, whose low seven bits look like 'A'.
  const uint64_t capitals = from_a & ~past_z & ~word & (0x80 * kEveryByte);
  return word | (capitals >> 2);  // 0x80 >> 2 is the case bit, 0x20
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // Equal lengths are needed below: the zero padding of a short last word would otherwise match
  // real zero bytes.
  if (a.size() != b.size()) return false;
  for (size_t at = 0; at < a.size(); at += 8) {
    const uint64_t x = LoadWord(a, at), y = LoadWord(b, at);
    if (x != y && FoldAsciiWord(x) != FoldAsciiWord(y)) return false;
  }
  return true;
}

size_t NameHash(std::string_view name) {
  // Seeding with the length separates names that differ only in trailing zero bytes, which load as
  // the same word. An empty name hashes to 0.
  uint64_t hash = name.size() * 0x9e3779b97f4a7c15u;
  for (size_t at = 0; at < name.size(); at += 8) {
    hash = (hash ^ FoldAsciiWord(LoadWord(name, at))) * 0xff51afd7ed558ccdu;
    // Multiplication carries differences only upwards, so the high half is folded back into the
    // low bits.
    hash ^= hash >> 32;
  }
  return static_cast<size_t>(hash ^ (hash >> 29));
}

}  // namespace tw::automation
