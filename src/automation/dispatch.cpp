#include "automation/dispatch.h"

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

Arguments::Slots& Arguments::Slots::operator=(Slots other) noexcept {
  Destroy();
  new (this) Slots(std::move(other));
  return *this;
}

Arguments::Slots::~Slots() { Destroy(); }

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

void Arguments::Slots::reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  Slot* moved = std::allocator<Slot>().allocate(capacity);
  std::uninitialized_move(data_, data_ + size_, moved);
  std::destroy(data_, data_ + size_);
  if (on_heap()) std::allocator<Slot>().deallocate(data_, capacity_);
  data_ = moved;
  capacity_ = capacity;
}

void Arguments::Slots::push_back(Slot slot) {
  if (size_ == capacity_) reserve(capacity_ * 2);
  new (data_ + size_) Slot(std::move(slot));
  ++size_;
}

Arguments::Arguments(std::initializer_list<Variant> values) {
  slots_.reserve(values.size());
  for (const Variant& value : values) slots_.push_back({{}, value, nullptr});
}

Arguments& Arguments::Value(Variant value) {
  slots_.push_back({{}, std::move(value), nullptr});
  return *this;
}

Arguments& Arguments::Ref(Variant& variable) {
  slots_.push_back({{}, {}, &variable});
  return *this;
}

Arguments& Arguments::Named(std::string name, Variant value) {
  slots_.push_back({std::move(name), std::move(value), nullptr});
  return *this;
}

Arguments& Arguments::NamedRef(std::string name, Variant& variable) {
  slots_.push_back({std::move(name), {}, &variable});
  return *this;
}

CallArgs::CallArgs(std::string_view member, std::vector<Variant*> parameters)
    : member_(member), owned_(std::move(parameters)), parameters_(owned_) {}

CallArgs::CallArgs(std::string_view member, std::span<Variant* const> parameters)
    : member_(member), parameters_(parameters) {}

Dispatch::~Dispatch() = default;

bool Dispatch::Implements(std::string_view) const { return false; }

std::optional<std::vector<std::string>> Dispatch::ParameterNames(std::string_view) const { return std::nullopt; }

std::vector<std::string> Dispatch::MemberNames() const { return {}; }

namespace {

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

Variant Call(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values) {
  Arguments arguments(values);
  return Call(object, member, arguments);
}

void Put(const ObjectRef& object, std::string_view member, Variant value) {
  Arguments arguments;
  arguments.Value(std::move(value));
  Target(object, member).Invoke(member, CallKind::kPut, arguments);
}

void Put(const ObjectRef& object, std::string_view member, Arguments& indexes, Variant value) {
  indexes.Value(std::move(value));
  Target(object, member).Invoke(member, CallKind::kPut, indexes);
}

ObjectRef CallObject(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values) {
  Variant result = Call(object, member, values);
  if (!result.IsObject()) {
    Raise(vberr::kTypeMismatch, "Automation",
          "Type mismatch: ." + std::string(member) + " returned " + std::string(TypeNameOf(result.type())) +
              ", not an object");
  }
  return result.ToObject();
}

namespace {

// Member names are ASCII; the C library's tolower would also consult the
// locale on every character.
constexpr unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Callers mostly spell a member as it is defined.
  if (a == b) return true;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

size_t NameHash(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (char c : name) hash = (hash ^ FoldAscii(static_cast<unsigned char>(c))) * 0x100000001b3u;
  return static_cast<size_t>(hash);
}

}  // namespace tw::automation
