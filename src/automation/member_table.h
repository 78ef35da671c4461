// A table of an object's members for implementing Dispatch: each member has
// a name, its parameter names (for named arguments and the argument count)
// and a getter/method and optional setter. Look-up ignores case.
//
// A call of up to four arguments (Arguments keeps four inline) to a member
// of up to eight parameters allocates nothing on the heap: the name is
// hashed and compared without a lower-cased copy in an open-addressed index
// built with the table, and the placed arguments and the left-out optional
// ones live on the stack.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"

namespace tw::automation {

template <class Object>
class MemberTable {
 public:
  using Getter = std::function<Variant(Object&, const CallArgs&)>;
  using Setter = std::function<void(Object&, const CallArgs&, const Variant&)>;

  // A method or read-only property. Parameters from `required` on are optional.
  MemberTable& Method(std::string name, std::vector<std::string> parameters, Getter call, size_t required = SIZE_MAX) {
    return Define(std::move(name), std::move(parameters), required, std::move(call), nullptr);
  }
  // A property without parameters; `put` may be empty for read-only.
  MemberTable& Property(std::string name, Getter get, Setter put = nullptr) {
    return Define(std::move(name), {}, 0, std::move(get), std::move(put));
  }
  // A property with parameters (Range("A1"), Cells(1, 2)).
  MemberTable& IndexedProperty(std::string name, std::vector<std::string> parameters, Getter get, Setter put = nullptr,
                               size_t required = SIZE_MAX) {
    return Define(std::move(name), std::move(parameters), required, std::move(get), std::move(put));
  }

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The members in the order they were defined: the order of the interface.
  const std::vector<std::string>& Names() const { return order_; }
  // The parameter names of a member, or nullptr when there is none.
  const std::vector<std::string>* ParametersOf(std::string_view name) const {
    const Member* found = Find(name);
    return found ? &found->parameters : nullptr;
  }

  Variant Invoke(Object& self, std::string_view type_name, std::string_view name, CallKind kind,
                 Arguments& arguments) const {
    const Member* found = Find(name);
    if (!found) {
      Raise(vberr::kMemberNotSupported, std::string(type_name),
            "Object doesn't support this property or method: " + std::string(type_name) + "." + std::string(name));
    }
    const Member& member = *found;
    Variant new_value;
    auto& slots = arguments.slots();
    size_t positional_end = slots.size();
    if (kind == CallKind::kPut) {
      if (!member.put) {
        Raise(vberr::kWrongArgumentCount, std::string(type_name),
              "Property " + std::string(type_name) + "." + member.name + " cannot be assigned");
      }
      if (slots.empty() || !slots.back().name.empty()) Raise(vberr::kWrongArgumentCount, std::string(type_name));
      // A value passed by value belongs to the call: it moves, so a large
      // array handed over is not shared with the spent argument list.
      Arguments::Slot& assigned = slots.back();
      new_value = assigned.reference ? *assigned.reference : std::move(assigned.value);
      positional_end = slots.size() - 1;
    }
    // Members take a handful of parameters; more go to the heap.
    constexpr size_t kInlineParameters = 8;
    std::array<Variant*, kInlineParameters> inline_placed{};
    std::vector<Variant*> heap_placed;
    const size_t parameter_count = member.parameters.size();
    if (parameter_count > kInlineParameters) heap_placed.assign(parameter_count, nullptr);
    const std::span<Variant*> placed = parameter_count > kInlineParameters
                                           ? std::span<Variant*>(heap_placed)
                                           : std::span<Variant*>(inline_placed.data(), parameter_count);
    size_t next = 0;
    for (size_t i = 0; i < positional_end; ++i) {
      auto& slot = slots[i];
      if (slot.name.empty()) {
        if (next >= placed.size()) WrongCount(type_name, member);
        placed[next++] = &slot.get();
        continue;
      }
      size_t position = PositionOf(member, slot.name);
      if (position == SIZE_MAX || placed[position]) {
        Raise(vberr::kWrongArgumentCount, std::string(type_name),
              "Named argument not found: " + slot.name + " of " + std::string(type_name) + "." + member.name);
      }
      placed[position] = &slot.get();
    }
    // Each left-out argument is a variable of its own, which the callee may
    // assign: on the stack for members of a handful of parameters (made only
    // when left out), else reserved up front, so the pointers stay valid.
    class LeftOut {
     public:
      LeftOut() {}  // the storage stays unwritten until an argument is left out
      LeftOut(const LeftOut&) = delete;
      LeftOut& operator=(const LeftOut&) = delete;
      ~LeftOut() { std::destroy_n(At(0), count_); }
      Variant* Add() {
        Variant* made = new (storage_ + count_ * sizeof(Variant)) Variant(Variant::Missing());
        ++count_;
        return made;
      }

     private:
      Variant* At(size_t i) { return std::launder(reinterpret_cast<Variant*>(storage_ + i * sizeof(Variant))); }
      alignas(Variant) unsigned char storage_[kInlineParameters * sizeof(Variant)];
      size_t count_ = 0;
    };
    LeftOut inline_missing;
    std::vector<Variant> heap_missing;
    for (size_t i = 0; i < placed.size(); ++i) {
      if (placed[i]) continue;
      if (i < member.required) {
        Raise(vberr::kArgumentNotOptional, std::string(type_name),
              "Argument not optional: " + member.parameters[i] + " of " + std::string(type_name) + "." + member.name);
      }
      if (placed.size() <= kInlineParameters) {
        placed[i] = inline_missing.Add();
        continue;
      }
      if (heap_missing.capacity() == 0) heap_missing.reserve(placed.size());
      placed[i] = &heap_missing.emplace_back(Variant::Missing());
    }
    CallArgs call_args(member.name, std::span<Variant* const>(placed.data(), placed.size()));
    if (kind == CallKind::kPut) {
      member.put(self, call_args, new_value);
      return {};
    }
    return member.get(self, call_args);
  }

 private:
  struct Member {
    std::string name;
    size_t hash;  // NameHash(name)
    std::vector<std::string> parameters;
    size_t required;
    Getter get;
    Setter put;
  };

  const Member* Find(std::string_view name) const {
    if (index_.empty()) return nullptr;
    const size_t hash = NameHash(name);
    const size_t mask = index_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const uint32_t entry = index_[i];
      if (entry == 0) return nullptr;
      const Member& member = members_[entry - 1];
      if (member.hash == hash && SameName(member.name, name)) return &member;
    }
  }
  static size_t PositionOf(const Member& member, std::string_view name) {
    for (size_t i = 0; i < member.parameters.size(); ++i) {
      if (SameName(member.parameters[i], name)) return i;
    }
    return SIZE_MAX;
  }
  [[noreturn]] static void WrongCount(std::string_view type_name, const Member& member) {
    Raise(vberr::kWrongArgumentCount, std::string(type_name),
          "Wrong number of arguments: " + std::string(type_name) + "." + member.name + " takes " +
              std::to_string(member.parameters.size()));
  }

  MemberTable& Define(std::string name, std::vector<std::string> parameters, size_t required, Getter get, Setter put) {
    const size_t hash = NameHash(name);
    Member member{name, hash, std::move(parameters), 0, std::move(get), std::move(put)};
    member.required = std::min(required, member.parameters.size());
    if (const Member* found = Find(name)) {
      members_[static_cast<size_t>(found - members_.data())] = std::move(member);
      return *this;
    }
    order_.push_back(std::move(name));
    members_.push_back(std::move(member));
    // At most a quarter full, so a probe ends after a slot or two.
    if (members_.size() * 4 > index_.size()) {
      index_.assign(std::bit_ceil(members_.size() * 8), 0);
      for (size_t position = 0; position < members_.size(); ++position) Place(position);
    } else {
      Place(members_.size() - 1);
    }
    return *this;
  }
  void Place(size_t position) {
    const size_t mask = index_.size() - 1;
    size_t i = members_[position].hash & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = static_cast<uint32_t>(position + 1);
  }

  std::vector<Member> members_;    // in the order they were defined
  std::vector<uint32_t> index_;    // by NameHash: position in members_ + 1, or 0 for a free slot
  std::vector<std::string> order_;
};

// Base for objects whose members are a static MemberTable: the derived class
// provides `static const MemberTable<Derived>& Members();` and a type name.
template <class Derived>
class Automatable : public Dispatch {
 public:
  Variant Invoke(std::string_view member, CallKind kind, Arguments& arguments) override {
    return Derived::Members().Invoke(static_cast<Derived&>(*this), TypeName(), member, kind, arguments);
  }
  std::optional<std::vector<std::string>> ParameterNames(std::string_view member) const override {
    const std::vector<std::string>* names = Derived::Members().ParametersOf(member);
    if (!names) return std::nullopt;
    return *names;
  }
  std::vector<std::string> MemberNames() const override { return Derived::Members().Names(); }
};

}  // namespace tw::automation
