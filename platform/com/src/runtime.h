// What the parts of the COM library tell each other: the thread's
// initialisation, the class objects registered in this process and the
// in-process servers loaded so far.
#pragma once

#include <string>

#include "com/objbase.h"

namespace com {

bool IsThreadInitialized();

// A class object registered through CoRegisterClassObject that serves the
// context; S_FALSE when there is none.
HRESULT FindRegisteredClassObject(REFCLSID rclsid, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
// Revokes what the calling thread registered (its last CoUninitialize).
void RevokeThreadClassObjects();

// Loads the server at path once and asks its DllGetClassObject.
HRESULT GetServerClassObject(const std::string& path, REFCLSID rclsid, REFIID riid, LPVOID* ppv);

} // namespace com
