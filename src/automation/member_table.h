// A table of an object's members for implementing Dispatch: each member has
// a name, its parameter names (for named arguments and the argument count)
// and a getter/method and optional setter. Look-up ignores case.
#pragma once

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

  bool Has(std::string_view name) const { return members_.count(Key(name)) != 0; }
  // The members in the order they were defined: the order of the interface.
  const std::vector<std::string>& Names() const { return order_; }
  // The parameter names of a member, or nullptr when there is none.
  const std::vector<std::string>* ParametersOf(std::string_view name) const {
    auto found = members_.find(Key(name));
    return found == members_.end() ? nullptr : &found->second.parameters;
  }

  Variant Invoke(Object& self, std::string_view type_name, std::string_view name, CallKind kind,
                 Arguments& arguments) const {
    auto found = members_.find(Key(name));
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
      new_value = slots.back().get();
      positional_end = slots.size() - 1;
    }
    std::vector<Variant*> placed(member.parameters.size(), nullptr);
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
    std::vector<Variant> missing(placed.size(), Variant::Missing());
    for (size_t i = 0; i < placed.size(); ++i) {
      if (placed[i]) continue;
      if (i < member.required) {
        Raise(vberr::kArgumentNotOptional, std::string(type_name),
              "Argument not optional: " + member.parameters[i] + " of " + std::string(type_name) + "." + member.name);
      }
      placed[i] = &missing[i];
    }
    CallArgs call_args(member.name, std::move(placed));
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

  static std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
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
    Member member{name, std::move(parameters), 0, std::move(get), std::move(put)};
    member.required = std::min(required, member.parameters.size());
    if (members_.count(Key(name)) == 0) order_.push_back(name);
    members_[Key(name)] = std::move(member);
    return *this;
  }

  std::unordered_map<std::string, Member> members_;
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
};

}  // namespace tw::automation
