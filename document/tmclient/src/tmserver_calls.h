// The memory server's dispatch identifiers (its published numbers) and the
// call shapes its client members share.
#pragma once

#include "document/tmclient.h"

namespace tmcalls {

// The value 49 appears twice because the numbers belong to two servers: it is CompactDatabase for
// one and the first frequent-unit call for the ODBC twin. An identifier therefore means something
// only together with the object it is sent to.
enum : DISPID {
    DISPID_OPEN = 1,
    DISPID_CREATE = 2,
    DISPID_CLOSE = 3,
    DISPID_UPDATE = 4,
    DISPID_SETUSED = 5,
    DISPID_DELETE = 6,
    DISPID_ISOPEN = 8,
    DISPID_ISEMPTY = 9,
    DISPID_DORECORDSEXIST = 10,
    DISPID_ISREADONLY = 11,
    DISPID_ISLANGUAGEINDEXED = 12,
    DISPID_GETFIRSTLANGUAGE = 13,
    DISPID_GETNEXTLANGUAGE = 14,
    DISPID_CREATEINDEX = 15,
    DISPID_DELETEINDEX = 16,
    DISPID_GETFIRSTFRUSEGMENT = 18,
    DISPID_GETFIRSTINDEXMATCH = 21,
    DISPID_GETNEXTINDEXMATCH = 22,
    DISPID_GETINDEXMATCHTRANSLATION = 23,
    DISPID_GETTRANSLATIONSTRINGBYID = 24,
    DISPID_SELECTTRANSLATIONS = 25,
    DISPID_GETSELECTEDTRANSLATION = 26,
    DISPID_SELECTDUPLICATES = 27,
    DISPID_GETSELECTEDDUPLICATE = 28,
    DISPID_GETPASSWORD = 29,
    DISPID_SETPASSWORD = 30,
    DISPID_GETDEFAULTLANGUAGES = 31,
    DISPID_SETDEFAULTLANGUAGES = 32,
    DISPID_ADDFILTER = 33,
    DISPID_DELETEFILTER = 34,
    DISPID_ISEXISTINGFILTER = 35,
    DISPID_GETFILTER = 36,
    DISPID_UPDATEFILTER = 37,
    DISPID_PREPAREEXPORT = 38,
    DISPID_EXPORTCOPY = 39,
    DISPID_EXPORT = 40,
    DISPID_EXPORTSIMPLE = 41,
    DISPID_PREPAREIMPORT = 42,
    DISPID_IMPORTCOPY = 43,
    DISPID_SETOPTIONS = 44,
    DISPID_GETOPTIONS = 45,
    DISPID_GETLASTERROR = 46,
    DISPID_RELEASEUPDATECONTROL = 47,
    DISPID_CHANGELANGUAGE = 48,
    DISPID_COMPACTDATABASE = 49,
    // The ODBC twin's frequent-unit members come after its last one.
    DISPID_ODBC_GETFIRSTFRUSEGMENT = 49,
};

// The result is received in a LONG because VT_I4 is 32 bits wide, while long can be 64 bits on
// this platform; the return then widens it.
inline long CallLong(COleDispatchDriver& driver, DISPID id)
{
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, NULL);
    return result;
}

// VTS_I4 makes InvokeHelper take a 32-bit argument, so the cast brings the value to that width
// first.
inline long CallLongLong(COleDispatchDriver& driver, DISPID id, long value)
{
    static const BYTE params[] = VTS_I4;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(value));
    return result;
}

inline long CallStringLong(COleDispatchDriver& driver, DISPID id, BSTR* text)
{
    static const BYTE params[] = VTS_PBSTR;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, text);
    return result;
}

// The two adjacent literals join into one type list. It must match the arguments after it in
// number and order, since the compiler cannot check them.
inline long CallTwoStringsLong(COleDispatchDriver& driver, DISPID id, BSTR* first, BSTR* second)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, first, second);
    return result;
}

// Out-parameters of the long kind: the server writes 32-bit LONGs.
struct LongOut {
    // Hand the server the address of value; the destructor widens it into the caller's long. The
    // target must outlive this object, is not updated before then, and receives zero if the server
    // wrote nothing. A null target is skipped.
    explicit LongOut(long* p) : target(p) {}
    ~LongOut()
    {
        if (target != nullptr)
            *target = value;
    }
    // A copy would write the same target a second time from its own destructor.
    LongOut(const LongOut&) = delete;
    LongOut& operator=(const LongOut&) = delete;
    LONG value = 0;
    long* target;
};

} // namespace tmcalls
