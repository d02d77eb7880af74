// The outside language-list component that clsLanguages copies its lists
// from: created by its class identifier, asked for counts and entries.
// The component is not part of this suite; a machine without it gives the
// class empty lists.
#pragma once

#include "com/oaidl.h"
#include "doctools/zeftools.h"

struct ZefLanguageRecord {
    LONG first; // set to 1 before the component fills the record
    BSTR description;
    BSTR code;
    LONG encoding; // the language's code page
    LONG fifth;    // the component's own, not read
};

struct ZefCodePageRecord {
    LONG first;
    BSTR description;
    BSTR code;
    LONG number;
};

struct IZefLanguageList : public IDispatch {
    STDMETHOD(GetLanguageCount)(LONG* count) PURE;
    // result 0 when the entry was delivered.
    STDMETHOD(GetLanguage)(LONG index, ZefLanguageRecord* record, LONG* result) PURE;
    STDMETHOD(GetCodePageCount)(LONG* count) PURE;
    STDMETHOD(GetCodePage)(LONG index, ZefCodePageRecord* record, LONG* result) PURE;
};
