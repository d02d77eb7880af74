// COleVariant: a VARIANT that owns its value.
#include "com/ole_variant.h"

#include <cstring>

#include "afx/coll_typed.h"
#include "afx/exceptions.h"
#include "com/safearray.h"
#include "wide_text.h"

namespace {

// E_OUTOFMEMORY has to be tested first: it is a failure code too and would otherwise be thrown as
// an OLE exception instead of a memory exception.
void ThrowIfFailed(HRESULT hr)
{
    if (hr == E_OUTOFMEMORY)
        AfxThrowMemoryException();
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

} // namespace

COleVariant::COleVariant()
{
    VariantInit(this);
}

COleVariant::COleVariant(const VARIANT& varSrc)
{
    // The variant must be VT_EMPTY before anything is assigned, because assignment releases the
    // old value and would otherwise act on whatever vt and pointer the raw memory held.
    VariantInit(this);
    Assign(varSrc);
}

COleVariant::COleVariant(LPCVARIANT pSrc)
{
    VariantInit(this);
    Assign(*pSrc);
}

COleVariant::COleVariant(const COleVariant& varSrc) : tagVARIANT()
{
    VariantInit(this);
    Assign(varSrc);
}

COleVariant::COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc)
{
    VariantInit(this);
    SetString(strSrc, VT_BSTR);
}

COleVariant::COleVariant(BYTE nSrc)
{
    VariantInit(this);
    *this = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        // Any nonzero number becomes VARIANT_TRUE, which is -1, so a source of 5 is stored as -1
        // and compares equal to other true values.
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = nSrc;
    }
}

COleVariant::COleVariant(int lSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        // Only VT_BOOL and VT_ERROR are honoured; any other requested type gives a VT_I4. An error
        // code shares its storage with lVal, so one assignment serves both.
        vt = vtSrc == VT_ERROR ? VT_ERROR : VT_I4;
        lVal = lSrc;
    }
}

COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) : COleVariant(static_cast<int>(lSrc), vtSrc) {}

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

COleVariant::COleVariant(const CByteArray& arrSrc)
{
    VariantInit(this);
    SetBytes(arrSrc.GetData(), arrSrc.GetSize());
}

COleVariant::~COleVariant()
{
    // The result is not checked here, since throwing from a destructor would end the program.
    VariantClear(this);
}

void COleVariant::Assign(const VARIANT& varSrc)
{
    // The addresses are compared as VARIANT pointers, so assigning a variant to itself is noticed
    // through either operator and leaves the value alone.
    if (static_cast<const VARIANT*>(this) != &varSrc)
        ThrowIfFailed(VariantCopy(this, &varSrc));
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc)
{
    Assign(varSrc);
    return *this;
}

const COleVariant& COleVariant::operator=(const COleVariant& varSrc)
{
    Assign(varSrc);
    return *this;
}

const COleVariant& COleVariant::operator=(LPCSTR lpszSrc)
{
    SetString(lpszSrc, VT_BSTR);
    return *this;
}

const COleVariant& COleVariant::operator=(const CString& strSrc)
{
    SetString(strSrc, VT_BSTR);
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

const COleVariant& COleVariant::operator=(int lSrc)
{
    Clear();
    vt = VT_I4;
    lVal = lSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(long lSrc)
{
    return *this = static_cast<int>(lSrc);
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
    vt = VT_DATE;
    date = dateSrc.m_dt;
    return *this;
}

const COleVariant& COleVariant::operator=(const CByteArray& arrSrc)
{
    SetBytes(arrSrc.GetData(), arrSrc.GetSize());
    return *this;
}

void COleVariant::Clear()
{
    // A failure throws before the callers write the new type and value, so a value that could not
    // be released is not overwritten.
    ThrowIfFailed(VariantClear(this));
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc)
{
    // Without a source the variant is converted in place, and nothing is done when it already has
    // the wanted type.
    if (pSrc == NULL)
        pSrc = this;
    if (pSrc != this || vartype != vt)
        ThrowIfFailed(VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc)
{
    Clear();
    // Ownership moves with the raw bytes and nothing is duplicated. The source is then set to
    // VT_EMPTY, or both variants would release the same string or array.
    std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
    VariantInit(&varSrc);
}

VARIANT COleVariant::Detach()
{
    VARIANT result;
    std::memcpy(&result, static_cast<VARIANT*>(this), sizeof(VARIANT));
    // Emptied without releasing: the value now belongs to the caller, who must pass it to
    // VariantClear.
    VariantInit(this);
    return result;
}

// Both forms end as VT_BSTR, so the type does not tell them apart. VT_BSTRT keeps the narrow bytes
// as they are, 3 bytes for "abc"; otherwise the text is widened to UTF-16, 6 bytes. The source
// must not point into this variant's own value, which is released first.
void COleVariant::SetString(LPCSTR lpszSrc, VARTYPE vtSrc)
{
    Clear();
    BSTR text = NULL;
    if (vtSrc == VT_BSTRT) {
        const size_t length = lpszSrc ? std::strlen(lpszSrc) : 0;
        text = SysAllocStringByteLen(lpszSrc, static_cast<UINT>(length));
    } else {
        const std::u16string wide = com::WideFromAnsi(lpszSrc);
        text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    if (text == NULL)
        AfxThrowMemoryException();
    // Set only once the allocation has succeeded, so a memory exception leaves an empty variant
    // and no NULL string.
    vt = VT_BSTR;
    bstrVal = text;
}

void COleVariant::SetBytes(const BYTE* pData, int nBytes)
{
    Clear();
    // Always a one-dimensional array from 0, so 3 bytes get the bounds 0 to 2. No bytes still give
    // a real array with no elements, and pData, possibly NULL, is then not read.
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(nBytes));
    if (bytes == NULL)
        AfxThrowMemoryException();
    if (nBytes > 0)
        std::memcpy(bytes->pvData, pData, static_cast<size_t>(nBytes));
    vt = VT_ARRAY | VT_UI1;
    parray = bytes;
}
