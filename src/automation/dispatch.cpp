#include "automation/dispatch.h"

#include "automation/error.h"

namespace tw::automation {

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
