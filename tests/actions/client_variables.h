// An automation client's variables for the common parameter list of the
// action procedures, passed by reference as a client passes them.
#pragma once

#include <memory>

#include "automation/dispatch.h"
#include "automation/smart_tags.h"
#include "automation/variant.h"

namespace tw::testing {

struct ClientVariables {
  automation::Variant verb_id = automation::Variant(int32_t{1});
  automation::Variant application_name = automation::Variant("Word.Application.10");
  automation::Variant oex = automation::Variant::Nothing();
  automation::Variant properties =
      automation::Variant(automation::ObjectRef(std::make_shared<automation::SmartTagPropertyBag>()));
  automation::Variant text = automation::Variant("Acme");
  automation::Variant xml = automation::Variant("<brisklet xmlns=\"my-company-com\">Acme</brisklet>");
  automation::Variant db_name = automation::Variant("DSN=Sales;");

  // The seven variables, each by reference, in the list's order.
  automation::Arguments ByReference() {
    automation::Arguments arguments;
    for (automation::Variant* variable : {&verb_id, &application_name, &oex, &properties, &text, &xml, &db_name}) {
      arguments.Ref(*variable);
    }
    return arguments;
  }

  // Calls `method` of `action` late-bound with the variables.
  automation::Variant Call(const automation::ObjectRef& action, std::string_view method) {
    automation::Arguments arguments = ByReference();
    return automation::Call(action, method, arguments);
  }
};

}  // namespace tw::testing
