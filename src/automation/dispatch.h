// Late-bound objects: members called by name (without regard to case, as
// COM's name look-up is), property get and put, by-reference arguments the
// callee may change, and named arguments. Objects are shared handles and are
// released deterministically when the last handle goes.
#pragma once

#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace tw::automation {

enum class CallKind {
  kCall,  // a method call or a property get (COM asks for either)
  kPut,   // a property put; the new value is the last positional argument
};

// The arguments a caller passes. By-reference arguments point at the
// caller's variables, which the callee may change; they must outlive the call.
class Arguments {
 public:
  Arguments() = default;
  Arguments(std::initializer_list<Variant> values);

  Arguments& Value(Variant value);
  Arguments& Ref(Variant& variable);
  Arguments& Named(std::string name, Variant value);
  Arguments& NamedRef(std::string name, Variant& variable);

  struct Slot {
    std::string name;  // empty for a positional argument
    Variant value;
    Variant* reference = nullptr;
    Variant& get() { return reference ? *reference : value; }
  };

  // The slots in order, contiguous. A call of up to kInlineSlots arguments
  // keeps them inside the Arguments, so passing them takes no heap memory.
  class Slots {
   public:
    static constexpr size_t kInlineSlots = 4;
    Slots() = default;
    Slots(const Slots& other);
    Slots(Slots&& other) noexcept;
    Slots& operator=(Slots other) noexcept;
    ~Slots();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Slot* begin() { return data_; }
    Slot* end() { return data_ + size_; }
    const Slot* begin() const { return data_; }
    const Slot* end() const { return data_ + size_; }
    Slot& operator[](size_t index) { return data_[index]; }
    const Slot& operator[](size_t index) const { return data_[index]; }
    // Raises std::out_of_range past the end, as std::vector::at does.
    Slot& at(size_t index);
    const Slot& at(size_t index) const;
    Slot& back() { return data_[size_ - 1]; }
    const Slot& back() const { return data_[size_ - 1]; }
    void reserve(size_t capacity);
    void push_back(Slot slot);
    // Makes the next slot in place: a positional argument by value.
    template <class Value>
    Slot& emplace_back(Value&& value) {
      if (size_ == capacity_) reserve(capacity_ * 2);
      Slot* slot = new (data_ + size_) Slot{std::string(), Variant(std::forward<Value>(value)), nullptr};
      ++size_;
      return *slot;
    }
    // Makes the next slot in place from a value and a reference.
    template <class Value>
    Slot& emplace_back(std::string name, Value&& value, Variant* reference) {
      if (size_ == capacity_) reserve(capacity_ * 2);
      Slot* slot = new (data_ + size_) Slot{std::move(name), Variant(std::forward<Value>(value)), reference};
      ++size_;
      return *slot;
    }

   private:
    Slot* inline_slots() { return reinterpret_cast<Slot*>(inline_storage_); }
    bool on_heap() const { return capacity_ > kInlineSlots; }
    void Destroy();

    alignas(Slot) unsigned char inline_storage_[kInlineSlots * sizeof(Slot)];
    Slot* data_ = inline_slots();
    size_t size_ = 0;
    size_t capacity_ = kInlineSlots;
  };
  Slots& slots() { return slots_; }

 private:
  Slots slots_;
};

// The arguments as the callee sees them, in its parameter order: named
// arguments have been placed, left-out optional ones are Missing.
class CallArgs {
 public:
  CallArgs(std::string_view member, std::vector<Variant*> parameters);
  // Without a copy: `parameters` must outlive the CallArgs.
  CallArgs(std::string_view member, std::span<Variant* const> parameters);
  CallArgs(const CallArgs&) = delete;
  CallArgs& operator=(const CallArgs&) = delete;

  size_t size() const { return parameters_.size(); }
  // The parameter at a position; a by-reference argument is the caller's
  // own variable, so assigning to it changes the caller's value.
  Variant& operator[](size_t position) const { return *parameters_[position]; }
  // True when the parameter was passed and is not Missing.
  bool Has(size_t position) const { return position < size() && !parameters_[position]->IsMissing(); }
  // The parameter, or `fallback` when it was left out.
  Variant Or(size_t position, Variant fallback) const { return Has(position) ? (*this)[position] : fallback; }
  std::string_view member() const { return member_; }

 private:
  std::string_view member_;
  std::vector<Variant*> owned_;
  std::span<Variant* const> parameters_;
};

class Dispatch : public std::enable_shared_from_this<Dispatch> {
 public:
  virtual ~Dispatch();

  // Visual Basic's TypeName of the object ("Application", "Worksheet", ...).
  virtual std::string_view TypeName() const = 0;
  // Calls, gets or puts a member by name. Raises 438 for a member the object
  // does not have, 450 for a wrong number of arguments, or whatever the
  // member raises.
  virtual Variant Invoke(std::string_view member, CallKind kind, Arguments& arguments) = 0;
  // COM's QueryInterface by interface identifier: true when the object
  // implements the interface ("{000208D5-0000-0000-C000-000000000046}" for
  // Excel's _Application, for example). Typed wrappers use it to refuse an
  // object of another application.
  virtual bool Implements(std::string_view interface_id) const;
  // The parameter names of a member, as type information gives them, or
  // nullopt when the object has no such member or publishes no names.
  virtual std::optional<std::vector<std::string>> ParameterNames(std::string_view member) const;
  // The names of the members, in the order of the interface, as type
  // information lists them; empty when the object publishes none.
  virtual std::vector<std::string> MemberNames() const;
};

// Client-side helpers: the late-bound calls of Visual Basic. Each raises 91
// when `object` is Nothing.
Variant Call(const ObjectRef& object, std::string_view member, Arguments& arguments);
Variant Call(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values = {});
void Put(const ObjectRef& object, std::string_view member, Variant value);
void Put(const ObjectRef& object, std::string_view member, Arguments& indexes, Variant value);
// Calls a member that must return an object (a Set statement); raises 91
// when it returns Nothing and 13 when it returns no object.
ObjectRef CallObject(const ObjectRef& object, std::string_view member, std::initializer_list<Variant> values = {});
ObjectRef CallObject(const ObjectRef& object, std::string_view member, Arguments& arguments);

// ASCII case-insensitive comparison, as COM compares member names.
bool SameName(std::string_view a, std::string_view b);
// A hash that agrees with SameName: names that differ only in the case of
// ASCII letters hash alike.
size_t NameHash(std::string_view name);

}  // namespace tw::automation
