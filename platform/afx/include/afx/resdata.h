// Resources other than strings: dialog templates, menus, accelerator
// tables and custom binary data, in the original platform's binary forms.
// The resource compiler registers each module's resources when the module
// loads; FindResource, LoadResource and LockResource read them back, and
// AfxFindResourceHandle walks the resource chain for them.
#pragma once

#include "afx/resources.h"
#include "win/types.h"

struct HRSRC__;
typedef HRSRC__* HRSRC;

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_FONTDIR MAKEINTRESOURCEA(7)
#define RT_FONT MAKEINTRESOURCEA(8)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEA(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
#define RT_DLGINIT MAKEINTRESOURCEA(240)
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

// Adds one resource of the module. Type and name are numbers
// (MAKEINTRESOURCE) or texts, compared without regard to case; "#123"
// names the number 123. The data stays where it is and must outlive the
// registration; registering a type and name again replaces the entry.
void AfxRegisterResource(HINSTANCE hModule, LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData);
// Drops every resource of the module, for a library that is unloaded.
void AfxUnregisterResources(HINSTANCE hModule);

// NULL with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND
// when the module lacks it. A NULL module names the program.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// The resource's bytes (read-only).
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Resources need no freeing; kept for callers that do it.
BOOL FreeResource(HGLOBAL hResData);

#define FindResource FindResourceA

// Whether the module has the resource (used by the resource chain).
BOOL AfxModuleHasResource(HINSTANCE hModule, LPCSTR lpszName, LPCSTR lpszType);
