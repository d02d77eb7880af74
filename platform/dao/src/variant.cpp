// COleVariant over the automation VARIANT.
#include "dao/variant.h"

#include <cstring>

#include "com/safearray.h"
#include "dao/constants.h"
#include "dao/exception.h"
#include "value.h"

// Builds, copies, converts and compares variants whose text is 8-bit: a text value is a BSTR that
// holds plain bytes and their count. Constructors run VariantInit before anything else, since
// VariantCopy, VariantClear and the assignments look at the old type before they replace the
// value. An assignment first releases what the variant held, then sets the type together with its
// member, and the destructor releases the last string or array. ChangeType reads the source into a
// DaoValue and writes it back as the wanted type, with VariantChangeType for the types its table
// doesn't list.
COleVariant::COleVariant()
{
    VariantInit(this);
}

COleVariant::COleVariant(const VARIANT& varSrc)
{
    VariantInit(this);
    VariantCopy(this, &varSrc);
}

COleVariant::COleVariant(const COleVariant& varSrc) : tagVARIANT()
{
    VariantInit(this);
    VariantCopy(this, &varSrc);
}

COleVariant::COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc)
{
    VariantInit(this);
    SetString(strSrc, VT_BSTRT);
}

COleVariant::COleVariant(BYTE nSrc)
{
    VariantInit(this);
    *this = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    // VT_BOOL is the one type asked for that counts here; with any other the value is stored as
    // VT_I2. A truth value is normalised, so 5 is kept as VARIANT_TRUE (-1) and equals any other
    // true variant in operator==, which compares boolVal exactly.
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = nSrc;
    }
}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I4;
        lVal = lSrc;
    }
}

// LONG and long are distinct types here, so both need an overload. The cast keeps only values that
// fit the 32 bits of VT_I4.
COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) : COleVariant(static_cast<LONG>(lSrc), vtSrc) {}

COleVariant::COleVariant(float fltSrc)
{
    VariantInit(this);
    *this = fltSrc;
}

COleVariant::COleVariant(double dblSrc)
{
    VariantInit(this);
    *this = dblSrc;
}

COleVariant::COleVariant(const COleDateTime& dateSrc)
{
    VariantInit(this);
    *this = dateSrc;
}

COleVariant::~COleVariant()
{
    VariantClear(this);
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc)
{
    if (&varSrc != this)
        VariantCopy(this, &varSrc);
    return *this;
}

const COleVariant& COleVariant::operator=(const COleVariant& varSrc)
{
    return operator=(static_cast<const VARIANT&>(varSrc));
}

const COleVariant& COleVariant::operator=(LPCSTR lpszSrc)
{
    SetString(lpszSrc, VT_BSTRT);
    return *this;
}

const COleVariant& COleVariant::operator=(const CString& strSrc)
{
    SetString(strSrc, VT_BSTRT);
    return *this;
}

const COleVariant& COleVariant::operator=(BYTE nSrc)
{
    Clear();
    vt = VT_UI1;
    bVal = nSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(short nSrc)
{
    Clear();
    vt = VT_I2;
    iVal = nSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(LONG lSrc)
{
    Clear();
    vt = VT_I4;
    lVal = lSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(long lSrc)
{
    return operator=(static_cast<LONG>(lSrc));
}

const COleVariant& COleVariant::operator=(float fltSrc)
{
    Clear();
    vt = VT_R4;
    fltVal = fltSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(double dblSrc)
{
    Clear();
    vt = VT_R8;
    dblVal = dblSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(const COleDateTime& dateSrc)
{
    Clear();
    // A null date becomes VT_NULL rather than a date number; with any other status m_dt is stored
    // as it stands.
    if (dateSrc.GetStatus() == COleDateTime::null) {
        vt = VT_NULL;
    } else {
        vt = VT_DATE;
        date = dateSrc.m_dt;
    }
    return *this;
}

void COleVariant::Clear()
{
    VariantClear(this);
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc)
{
    // Text here is 8-bit (see the header), so conversions from and to text
    // go through the layer's own rules rather than the wide-text ones.
    static const std::pair<VARTYPE, short> kFieldTypes[] = {
        {VT_UI1, dbByte}, {VT_I2, dbInteger}, {VT_I4, dbLong}, {VT_R4, dbSingle}, {VT_R8, dbDouble},
        {VT_DATE, dbDate}, {VT_BOOL, dbBoolean}, {VT_BSTR, dbMemo}};
    const VARIANT& source = pSrc != NULL ? *pSrc : *this;
    // Only a conversion in place can stop here: a pSrc that already has the type must still be
    // copied into this variant.
    if (source.vt == vartype && pSrc == NULL)
        return;
    for (const auto& [type, fieldType] : kFieldTypes) {
        if (type != vartype)
            continue;
        // The source may be this very variant, so it is read into a value of its own before the
        // assignment below clears it. For VT_I4, the text "42" is read as a dbLong number and
        // comes back with lVal 42.
        const dao_detail::DaoValue value = dao_detail::FromVariant(source, fieldType);
        // Null has no form in the listed types, so it raises the conversion error instead of
        // turning into 0 or an empty text.
        if (value.IsNull())
            DaoThrowError(daoErrConversion);
        *this = dao_detail::ToVariant(value, fieldType);
        return;
    }
    // The result goes into a temporary, so a failed conversion leaves this variant as it was.
    COleVariant converted;
    if (FAILED(VariantChangeType(&converted, &source, 0, vartype)))
        DaoThrowError(daoErrConversion);
    *this = converted;
}

// The type argument is ignored: the text is stored as bytes whatever the caller asks for. A null
// pointer gives an empty VT_BSTR, not VT_NULL.
void COleVariant::SetString(LPCSTR lpszSrc, VARTYPE)
{
    Clear();
    vt = VT_BSTR;
    const UINT len = lpszSrc ? static_cast<UINT>(strlen(lpszSrc)) : 0;
    // The length is in bytes, so "abc" is stored with length 3 and has to be read back with
    // SysStringByteLen, not SysStringLen.
    bstrVal = SysAllocStringByteLen(lpszSrc ? lpszSrc : "", len);
}

void COleVariant::SetByteArray(const void* pData, ULONG nBytes)
{
    Clear();
    // Zero bytes still give a valid array with no elements, which differs from an empty variant.
    // If no array can be created, the variant stays VT_EMPTY.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, nBytes);
    if (psa == NULL)
        return;
    void* pDest = NULL;
    if (nBytes > 0 && SUCCEEDED(SafeArrayAccessData(psa, &pDest))) {
        memcpy(pDest, pData, nBytes);
        SafeArrayUnaccessData(psa);
    }
    vt = VT_ARRAY | VT_UI1;
    parray = psa;
}

// Hands out a pointer into the variant's own array without copying, so it is good only while that
// array lives. On FALSE the outputs are left untouched; callers preset them.
BOOL AfxVariantBytes(const VARIANT& var, const BYTE** ppData, ULONG* pnBytes)
{
    if (var.vt != (VT_ARRAY | VT_UI1) || var.parray == NULL || var.parray->cDims != 1)
        return FALSE;
    *ppData = static_cast<const BYTE*>(var.parray->pvData);
    *pnBytes = var.parray->rgsabound[0].cElements;
    return TRUE;
}

BOOL COleVariant::operator==(const VARIANT& varSrc) const
{
    // Types must match before values are looked at: a VT_I2 of 5 and a VT_I4 of 5 are unequal.
    if (vt != varSrc.vt)
        return FALSE;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return TRUE;
    case VT_UI1:
        return bVal == varSrc.bVal;
    case VT_I2:
        return iVal == varSrc.iVal;
    case VT_I4:
        return lVal == varSrc.lVal;
    case VT_R4:
        return fltVal == varSrc.fltVal;
    case VT_R8:
        return dblVal == varSrc.dblVal;
    case VT_DATE:
        return date == varSrc.date;
    case VT_BOOL:
        return boolVal == varSrc.boolVal;
    case VT_BSTR: {
        const UINT n = SysStringByteLen(bstrVal);
        // The bytes are compared exactly, so case counts and embedded zeros are allowed. A null
        // BSTR has length 0 and equals an empty one, and the test for 0 keeps memcmp away from
        // null pointers.
        return n == SysStringByteLen(varSrc.bstrVal) && (n == 0 || memcmp(bstrVal, varSrc.bstrVal, n) == 0);
    }
    case VT_ARRAY | VT_UI1: {
        const BYTE *p1 = NULL, *p2 = NULL;
        ULONG n1 = 0, n2 = 0;
        if (!AfxVariantBytes(*this, &p1, &n1) || !AfxVariantBytes(varSrc, &p2, &n2))
            return FALSE;
        return n1 == n2 && (n1 == 0 || memcmp(p1, p2, n1) == 0);
    }
    default:
        // A type without a case above is unequal even to itself.
        return FALSE;
    }
}
