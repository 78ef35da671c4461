// The operating system's own classes behind the runtime's class registry:
// a ProgID or class identifier the registry does not hold is created through
// CLSIDFromProgID (or CLSIDFromString) and CoCreateInstance, so that
// CreateObject("Outlook.Application") reaches the real application and
// "Scripting.FileSystemObject" is the system's own.
#pragma once

#include <string_view>

#include "automation/variant.h"

namespace tw::automation::com {

// A new COM object of the class, as a runtime object. Raises 429 naming the
// class and the system's reason when it cannot be created. COM must be
// initialised on the calling thread.
ObjectRef CreateComObject(std::string_view prog_id_or_class_id);

// Makes CreateComObject the class registry's fallback.
void UseComClassesForUnknownProgIds();

}  // namespace tw::automation::com
