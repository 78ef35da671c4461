// A runtime object over a real COM object: late-bound calls by name through
// IDispatch (GetIDsOfNames, then IDispatchEx::GetDispID without regard to
// case, as script objects need), by-reference and named arguments, and COM's
// errors turned into the runtime's error with Visual Basic's number, source
// and description. Use on the thread that made it (the object's apartment).
#pragma once

#include <oaidl.h>

#include <string>

#include "automation/dispatch.h"

namespace tw::automation::com {

class ComObject final : public Dispatch {
 public:
  // Holds a reference of its own to `dispatch`.
  explicit ComObject(IDispatch* dispatch);
  ~ComObject() override;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The interface's name from the object's type information, without the
  // leading underscore (as Visual Basic's TypeName gives it), or "Object".
  std::string_view TypeName() const override;
  Variant Invoke(std::string_view member, CallKind kind, Arguments& arguments) override;
  // QueryInterface on the object.
  bool Implements(std::string_view interface_id) const override;

  // The wrapped object; the reference stays this object's.
  IDispatch* dispatch() const { return dispatch_; }

 private:
  IDispatch* dispatch_;
  std::string type_name_;
};

}  // namespace tw::automation::com
