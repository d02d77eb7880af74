// The process's table of running objects: an application registers its
// object under its class, and clients ask for the one that runs before
// they start another.
#pragma once

#include "com/unknwn.h"

#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1
#define MK_E_UNAVAILABLE ((HRESULT)0x800401E3L)

// The table holds a reference (ACTIVEOBJECT_STRONG) until revoked.
HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister);
HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved);
// MK_E_UNAVAILABLE when nothing of that class runs.
HRESULT GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk);
