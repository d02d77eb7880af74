// COleVariant: the framework's VARIANT that owns its value. It is a VARIANT
// and can be passed wherever one is expected.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "com/dispatch_driver.h"
#include "com/variant.h"

class CByteArray;

// The 8-bit text of a variant made with VT_BSTRT, as the database engine's
// 8-bit interface hands text over: the BSTR holds bytes, not characters.
#define V_BSTRT(X) ((LPCSTR)V_BSTR(X))

class COleVariant : public tagVARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& varSrc);
    COleVariant(LPCVARIANT pSrc);
    COleVariant(const COleVariant& varSrc);
    // vtSrc VT_BSTR converts the text from the ANSI code page; VT_BSTRT keeps
    // its bytes as they are in the BSTR.
    COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc = VT_BSTR);
    COleVariant(const CString& strSrc);
    COleVariant(BYTE nSrc);
    // VT_I2 or VT_BOOL.
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
    // VT_I4, VT_BOOL or VT_ERROR.
    COleVariant(int lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    COleVariant(const COleDateTime& dateSrc);
    // A one-dimensional byte array (VT_ARRAY | VT_UI1).
    COleVariant(const CByteArray& arrSrc);
    ~COleVariant();

    const COleVariant& operator=(const VARIANT& varSrc);
    const COleVariant& operator=(const COleVariant& varSrc);
    const COleVariant& operator=(LPCSTR lpszSrc);
    const COleVariant& operator=(const CString& strSrc);
    const COleVariant& operator=(BYTE nSrc);
    const COleVariant& operator=(short nSrc);
    const COleVariant& operator=(int lSrc);
    const COleVariant& operator=(long lSrc);
    const COleVariant& operator=(float fltSrc);
    const COleVariant& operator=(double dblSrc);
    const COleVariant& operator=(const COleDateTime& dateSrc);
    const COleVariant& operator=(const CByteArray& arrSrc);

    // Same type and equal value; strings compare by their bytes, arrays
    // element by element, objects and references by identity.
    BOOL operator==(const VARIANT& varSrc) const;
    BOOL operator==(LPCVARIANT pSrc) const;
    BOOL operator==(const COleVariant& varSrc) const { return *this == static_cast<const VARIANT&>(varSrc); }
    BOOL operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }
    BOOL operator!=(const COleVariant& varSrc) const { return !(*this == varSrc); }

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }

    void Clear();
    // Throws COleException when the value has no form in that type.
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
    // Takes over the value; the source is left empty.
    void Attach(VARIANT& varSrc);
    VARIANT Detach();
    void SetString(LPCSTR lpszSrc, VARTYPE vtSrc);

private:
    void Assign(const VARIANT& varSrc);
    void SetBytes(const BYTE* pData, int nBytes);
};
