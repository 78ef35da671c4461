// Puts a recorder between the component and the ADO stand-in: every object
// "ADODB.Connection" and "ADODB.Recordset" make, and every object their
// members return, logs each late-bound call ("Connection.Open(...)") before
// passing it on, and can fail a chosen call as ADO would fail it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/registry.h"

namespace tw::exchange_testing {

// The error to raise instead of making a call, by the call's log line.
using FailurePlan = std::function<std::optional<int32_t>(const std::string& line)>;

struct AdoCallLog {
  std::vector<std::string> lines;
  FailurePlan fail;
};

class RecordingObject : public automation::Dispatch {
 public:
  RecordingObject(automation::ObjectRef inner, std::shared_ptr<AdoCallLog> log, bool log_release)
      : inner_(std::move(inner)), log_(std::move(log)), log_release_(log_release) {}
  ~RecordingObject() override {
    if (log_release_) log_->lines.push_back("release " + std::string(inner_->TypeName()));
  }

  std::string_view TypeName() const override { return inner_->TypeName(); }
  bool Implements(std::string_view interface_id) const override { return inner_->Implements(interface_id); }

  automation::Variant Invoke(std::string_view member, automation::CallKind kind,
                             automation::Arguments& arguments) override {
    std::string line = std::string(TypeName()) + "." + std::string(member) +
                       (kind == automation::CallKind::kPut ? "=" : "") + "(";
    bool first = true;
    for (auto& slot : arguments.slots()) {
      automation::Variant& value = slot.get();
      line += (first ? "" : ", ") + Shown(value);
      first = false;
      // The stand-in must see its own objects, not their recorders.
      if (value.IsObject()) {
        if (auto recorder = std::dynamic_pointer_cast<RecordingObject>(value.ObjectValue())) {
          value = automation::Variant(recorder->inner_);
        }
      }
    }
    line += ")";
    log_->lines.push_back(line);
    if (log_->fail) {
      if (std::optional<int32_t> number = log_->fail(line)) {
        automation::Raise(*number, "ADODB", "failed by the test: " + line);
      }
    }
    automation::Variant result = inner_->Invoke(member, kind, arguments);
    if (result.IsObject() && result.ObjectValue()) {
      return automation::Variant(
          automation::ObjectRef(std::make_shared<RecordingObject>(result.ObjectValue(), log_, false)));
    }
    return result;
  }

  // A value as the log shows it: texts quoted, numbers with Visual Basic's
  // type suffix (% Integer, & Long), objects by type name.
  static std::string Shown(const automation::Variant& value) {
    switch (value.type()) {
      case automation::VarType::kString: return "\"" + value.StringRef() + "\"";
      case automation::VarType::kInteger: return value.ToString() + "%";
      case automation::VarType::kLong: return value.ToString() + "&";
      case automation::VarType::kObject:
        return value.ObjectValue() ? "<" + std::string(value.ObjectValue()->TypeName()) + ">" : "Nothing";
      default: return value.ToString();
    }
  }

 private:
  automation::ObjectRef inner_;
  std::shared_ptr<AdoCallLog> log_;
  bool log_release_;
};

// Wraps the registered ADO classes of the process; call after the stand-ins
// are registered. Creations are logged as "create <ProgID>".
inline std::shared_ptr<AdoCallLog> RecordAdoCalls(FailurePlan fail = nullptr) {
  auto log = std::make_shared<AdoCallLog>();
  log->fail = std::move(fail);
  for (const char* prog_id : {"ADODB.Connection", "ADODB.Recordset"}) {
    std::optional<automation::ClassInfo> info = automation::ClassRegistry::Instance().Find(prog_id);
    if (!info) continue;
    info->factory = [inner = info->factory, log, prog_id]() -> automation::ObjectRef {
      log->lines.push_back(std::string("create ") + prog_id);
      return std::make_shared<RecordingObject>(inner(), log, true);
    };
    automation::ClassRegistry::Instance().Register(std::move(*info));
  }
  return log;
}

}  // namespace tw::exchange_testing
