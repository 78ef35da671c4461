// The in-process server's process-wide state: the module, the count of live
// objects and locks for DllCanUnloadNow, and what every object of the server
// needs on its thread before it works (the component's classes, the COM
// fallback for outside applications, the Win32 user interface).
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string>

namespace tw::server {

HMODULE Module();
// The DLL's full path.
std::wstring ModulePath();

// The type information of an interface or class of the DLL's own type
// library (its first type library resource). The caller releases it.
HRESULT TypeInfoOf(REFGUID id, ITypeInfo** result);

// Objects and class-factory locks keep the DLL loaded.
void ObjectMade();
void ObjectGone();
void LockServer(bool lock);
bool CanUnload();

// Prepares the calling thread (its apartment) to run the component: a
// thread that has no user interface yet gets the Win32 one. Call before
// making an object.
void PrepareApartment();

}  // namespace tw::server
