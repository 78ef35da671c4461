// A table of an object's members for implementing Dispatch: each member has
// a name, its parameter names (for named arguments and the argument count)
// and a getter/method and optional setter. Look-up ignores case.
//
// A call allocates nothing on the heap when every parameter is given: the
// name is hashed and compared without a lower-cased copy, and the placed
// arguments live on the stack.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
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

  bool Has(std::string_view name) const { return members_.find(name) != members_.end(); }
  // The members in the order they were defined: the order of the interface.
  const std::vector<std::string>& Names() const { return order_; }
  // The parameter names of a member, or nullptr when there is none.
  const std::vector<std::string>* ParametersOf(std::string_view name) const {
    auto found = members_.find(name);
    return found == members_.end() ? nullptr : &found->second.parameters;
  }

  Variant Invoke(Object& self, std::string_view type_name, std::string_view name, CallKind kind,
                 Arguments& arguments) const {
    auto found = members_.find(name);
    if (found == members_.end()) {
      Raise(vberr::kMemberNotSupported, std::string(type_name),
            "Object doesn't support this property or method: " + std::string(type_name) + "." + std::string(name));
    }
    const Member& member = found->second;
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
    // assign: on the stack for members of a handful of parameters, else
    // reserved up front, so the pointers stay valid.
    std::array<Variant, kInlineParameters> inline_missing;
    std::vector<Variant> heap_missing;
    size_t missing_count = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
      if (placed[i]) continue;
      if (i < member.required) {
        Raise(vberr::kArgumentNotOptional, std::string(type_name),
              "Argument not optional: " + member.parameters[i] + " of " + std::string(type_name) + "." + member.name);
      }
      if (placed.size() <= kInlineParameters) {
        placed[i] = &(inline_missing[missing_count++] = Variant::Missing());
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
    std::vector<std::string> parameters;
    size_t required;
    Getter get;
    Setter put;
  };

  // Keys keep the name as defined; hashing and equality ignore case, and
  // take a std::string_view without building a string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return NameHash(name); }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
  };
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
    Member member{name, std::move(parameters), 0, std::move(get), std::move(put)};
    member.required = std::min(required, member.parameters.size());
    auto found = members_.find(name);
    if (found == members_.end()) {
      order_.push_back(name);
      members_.emplace(std::move(name), std::move(member));
    } else {
      found->second = std::move(member);
    }
    return *this;
  }

  std::unordered_map<std::string, Member, KeyHash, KeyEqual> members_;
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
