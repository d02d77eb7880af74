// String resources and the resource chain.
//
// Every module (the program and each shared library) registers its string
// table under its own HINSTANCE when it loads. Text is kept as UTF-16, as
// resources are on the original platform; LoadStringA converts it with the
// ANSI code page. The resource chain is the program's resource handle
// first, then the extension libraries in the order they joined it.
#pragma once

#include "afx/object.h"
#include "win/system.h"
#include "win/types.h"

#include <cstddef>

// One entry of a module's string table, as the resource compiler emits it.
struct ResourceString {
    UINT id;
    const char* utf8Text;
};

// Adds the entries to the module's table (an id given again replaces the
// text; an empty text counts as no string, as in a compiled string table).
void AfxRegisterStringTable(HINSTANCE hModule, const ResourceString* entries, size_t count);
// Drops the module's table, for a library that is unloaded.
void AfxUnregisterStringTable(HINSTANCE hModule);

// The handle of the binary this is compiled into: each program or library
// that includes the header gets its own copy of the function.
static inline HINSTANCE AfxThisModule()
{
    return GetModuleHandleForAddress(reinterpret_cast<const void*>(&AfxThisModule));
}

// Copies at most cchBufferMax - 1 characters and a terminator, never
// splitting a character; returns the characters copied without the
// terminator, 0 when the module has no such string.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
// As LoadStringA in UTF-16 units. With cchBufferMax 0, lpBuffer receives a
// read-only pointer to the resource text itself (not terminated).
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

#ifndef RT_STRING
#define RT_STRING MAKEINTRESOURCEA(6)
#endif

// The module of the program (set by AfxWinInit; the running program until then).
HINSTANCE AfxGetInstanceHandle();
// The module searched first; the program's module unless changed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The first module along the chain that has the string, else NULL.
HINSTANCE AfxFindStringResourceHandle(UINT nID);
// For RT_STRING (name MAKEINTRESOURCE(id / 16 + 1)) the first module along
// the chain with a string of that block; for other types (afx/resdata.h)
// the first module with that resource; when none has it, the resource handle.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// Loads the string from the first module along the chain that has it.
int AfxLoadString(UINT nIDS, LPSTR lpszBuf, UINT nMaxBuf = 256);

// An extension library's record of itself.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Fills the record when the library loads; the library then joins the
// chain by constructing a CDynLinkLibrary over it.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// The module's libraries leave the chain and are freed (bAll: every library).
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One library on the resource chain; it joins when constructed and leaves
// when destroyed. bSystem libraries are searched after all others.
class CDynLinkLibrary : public CObject {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

// The simple form: the module joins the end of the chain (once; joining
// again changes nothing). Returns FALSE for NULL.
BOOL AfxAddModuleToResourceChain(HINSTANCE hModule);
void AfxRemoveModuleFromResourceChain(HINSTANCE hModule);
