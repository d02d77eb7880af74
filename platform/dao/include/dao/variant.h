// The framework's COleVariant, as far as the database classes need it for
// field values, keys, parameters and bookmarks, over the automation VARIANT.
// The COM layer takes the class over when the programs need all of it.
//
// Text in a database variant is 8-bit: the framework's ANSI build talks to
// the engine through its 8-bit interface, so a VT_BSTR that comes from or
// goes to a recordset holds bytes (SysAllocStringByteLen), read with
// V_BSTRT. COleVariant(text, VT_BSTRT) makes such a value; so does
// COleVariant(text) here, since the database classes are its only users.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "com/oaidl.h"
#include "com/variant.h"
#include "win/oleauto.h"
#include "win/types.h"

// Tag of the framework's string constructor: keep the 8-bit bytes as they are.
#ifndef VT_BSTRT
#define VT_BSTRT VT_BSTR
#endif
#ifndef V_BSTRT
#define V_BSTRT(X) ((LPCSTR)(X)->bstrVal)
#endif

class COleVariant : public tagVARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& varSrc);
    COleVariant(const COleVariant& varSrc);
    COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc = VT_BSTRT);
    COleVariant(const CString& strSrc);
    COleVariant(BYTE nSrc);
    // vtSrc VT_I2 or VT_BOOL.
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
    // vtSrc VT_I4 or VT_BOOL.
    COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    COleVariant(const COleDateTime& dateSrc);
    ~COleVariant();

    const COleVariant& operator=(const VARIANT& varSrc);
    const COleVariant& operator=(const COleVariant& varSrc);
    const COleVariant& operator=(LPCSTR lpszSrc);
    const COleVariant& operator=(const CString& strSrc);
    const COleVariant& operator=(BYTE nSrc);
    const COleVariant& operator=(short nSrc);
    const COleVariant& operator=(LONG lSrc);
    const COleVariant& operator=(long lSrc);
    const COleVariant& operator=(float fltSrc);
    const COleVariant& operator=(double dblSrc);
    const COleVariant& operator=(const COleDateTime& dateSrc);

    // Same type and same value; strings compare byte by byte, byte arrays
    // element by element.
    BOOL operator==(const VARIANT& varSrc) const;
    BOOL operator!=(const VARIANT& varSrc) const { return !operator==(varSrc); }

    void Clear();
    // Converts in place (or from pSrc) as VariantChangeType does; raises the
    // engine's conversion error when the value has no such form.
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
    // VT_BSTR (or VT_BSTRT): the bytes of the text, kept as they are.
    void SetString(LPCSTR lpszSrc, VARTYPE vtSrc);
    // A one-dimensional byte array (VT_ARRAY | VT_UI1), as bookmarks and
    // binary fields travel.
    void SetByteArray(const void* pData, ULONG nBytes);

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }
};

// The bytes of a VT_ARRAY | VT_UI1 variant; FALSE for any other type.
BOOL AfxVariantBytes(const VARIANT& var, const BYTE** ppData, ULONG* pnBytes);
