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

// The component's interface: the class calls its 37th to 40th members after
// the seven of IDispatch; the 36 before them are the component's own and
// are never called here, but keep those four at their places in the table
// of functions that the component's callers are compiled against.
#define ZEF_LANGUAGE_LIST_OTHER_MEMBERS(X) \
    X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) \
    X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) \
    X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) \
    X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36)
#define ZEF_LANGUAGE_LIST_DECLARE_OTHER(n) STDMETHOD(Other##n)() PURE;
// For an implementation that offers only the four members.
#define ZEF_LANGUAGE_LIST_NOT_OFFERED(n) \
    STDMETHODIMP Other##n() override { return E_NOTIMPL; }

struct IZefLanguageList : public IDispatch {
    ZEF_LANGUAGE_LIST_OTHER_MEMBERS(ZEF_LANGUAGE_LIST_DECLARE_OTHER)
    // 37th: the number of languages.
    STDMETHOD(GetLanguageCount)(LONG* count) PURE;
    // 38th: result 0 when the entry was delivered.
    STDMETHOD(GetLanguage)(LONG index, ZefLanguageRecord* record, LONG* result) PURE;
    // 39th and 40th: the same for code pages.
    STDMETHOD(GetCodePageCount)(LONG* count) PURE;
    STDMETHOD(GetCodePage)(LONG index, ZefCodePageRecord* record, LONG* result) PURE;

protected:
    ~IZefLanguageList() = default;
};
