// The termbase server's own interface, called directly through its
// function table (after the seven IDispatch entries, in this order), and
// the term records its find operation returns in a safe array.
#pragma once

#include "com/oaidl.h"

// {6B0E2F41-8C7A-4D5E-9A13-2F64B1C0D7E9}
inline constexpr IID IID_IK63TermBaseServer = {0x6B0E2F41, 0x8C7A, 0x4D5E,
                                               {0x9A, 0x13, 0x2F, 0x64, 0xB1, 0xC0, 0xD7, 0xE9}};

struct IK63TermBaseServer : public IDispatch {
    STDMETHOD(FindInText)(BSTR* text, LONG nSource, LONG* nTarget, LONG nArg, VARIANT* terms, LONG* result) PURE;
    STDMETHOD(Open)(LONG* result) PURE;
    STDMETHOD(Close)() PURE;
    STDMETHOD(IsGlossaryOpen)(LONG* open) PURE;
    STDMETHOD(GetLanguageIndex)(BSTR* code, LONG* index, LONG* value) PURE;
    STDMETHOD(ViewConcept)(LONG* a, LONG* b, LONG* c) PURE;
    STDMETHOD(Add)(BSTR* source, BSTR* target, LONG* a, LONG* b, LONG* c) PURE;
    STDMETHOD(ViewMiniBrowser)(LONG* a, LONG* b, LONG* c) PURE;
    STDMETHOD(FindTerms)(BSTR* text, LONG nSource, LONG nTarget, LONG nArg, VARIANT* terms) PURE;
    // Entries the suite does not call; a server may leave them unimplemented.
    STDMETHOD(Reserved10)() { return E_NOTIMPL; }
    STDMETHOD(Reserved11)() { return E_NOTIMPL; }
    STDMETHOD(Reserved12)() { return E_NOTIMPL; }
    STDMETHOD(Reserved13)() { return E_NOTIMPL; }
    // The face names the server's own windows show the two languages in.
    STDMETHOD(SetDisplayFonts)(BSTR sourceFace, BSTR targetFace) { return E_NOTIMPL; }
};

// What FindTerms answers with nArg 1: one record per term pair found, the
// entry's own numbers first. The strings belong to the server and live
// until its next call.
struct TERMPAIR {
    LONG nEntry;
    LONG nTerm;
    const WCHAR* pszSource;
    const WCHAR* pszTarget;
};

// One term found in a text: offsets in UTF-16 units of the source text.
// The replacement belongs to the server and lives until its next call.
struct TERMWORD {
    LONG nStart;
    LONG nLength;
    LONG nReserved;
    const WCHAR* pszReplacement;
    LONG bDrop;
};
