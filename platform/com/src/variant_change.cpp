// Coercion of variants between types.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "afx/datetime.h"
#include "com/variant.h"
#include "variant_number.h"
#include "variant_types.h"
#include "wide_text.h"

namespace {

using com::Number;

// Inclusive bounds. 128 bits hold both INT64_MIN and UINT64_MAX, so one signed type serves all
// integer targets.
struct Range {
    __int128 low;
    __int128 high;
};

// Also tells StoreNumber whether the target is an integer type at all. VT_BOOL answers false, as
// it is set by a test for zero and not by range.
bool IntegerRange(VARTYPE vt, Range& range)
{
    switch (vt) {
    case VT_I1:
        range = {INT8_MIN, INT8_MAX};
        return true;
    case VT_UI1:
        range = {0, UINT8_MAX};
        return true;
    case VT_I2:
        range = {INT16_MIN, INT16_MAX};
        return true;
    case VT_UI2:
        range = {0, UINT16_MAX};
        return true;
    case VT_I4:
    case VT_INT:
        range = {INT32_MIN, INT32_MAX};
        return true;
    case VT_UI4:
    case VT_UINT:
        range = {0, UINT32_MAX};
        return true;
    case VT_I8:
        range = {INT64_MIN, INT64_MAX};
        return true;
    case VT_UI8:
        range = {0, UINT64_MAX};
        return true;
    default:
        return false;
    }
}

// Narrows without a check: the value must already lie in the range IntegerRange gives for the same
// type. The default case takes VT_UI8, the one integer type not listed.
void StoreInteger(VARIANT& out, VARTYPE vt, __int128 value)
{
    switch (vt) {
    case VT_I1:
        V_I1(&out) = static_cast<CHAR>(value);
        break;
    case VT_UI1:
        V_UI1(&out) = static_cast<BYTE>(value);
        break;
    case VT_I2:
        V_I2(&out) = static_cast<SHORT>(value);
        break;
    case VT_UI2:
        V_UI2(&out) = static_cast<USHORT>(value);
        break;
    case VT_I4:
    case VT_INT:
        V_I4(&out) = static_cast<LONG>(value);
        break;
    case VT_UI4:
    case VT_UINT:
        V_UI4(&out) = static_cast<ULONG>(value);
        break;
    case VT_I8:
        V_I8(&out) = static_cast<LONGLONG>(value);
        break;
    default:
        V_UI8(&out) = static_cast<ULONGLONG>(value);
        break;
    }
    V_VT(&out) = vt;
}

// Currency values that are whole stay exact integers.
Number CurrencyNumber(const CY& cy)
{
    // The stored integer counts ten-thousandths: 30000 becomes the integer 3, 25000 the real 2.5.
    if (cy.int64 % 10000 == 0)
        return Number::Integer(cy.int64 / 10000);
    return Number::Real(static_cast<double>(cy.int64) / 10000.0);
}

// Reads a by-value variant as a number; an empty one counts as 0. Null, error, decimal, array and
// object variants end in DISP_E_TYPEMISMATCH. Text goes through ParseNumber, whose error is passed
// on.
HRESULT NumberOf(const VARIANT& v, Number& number)
{
    switch (V_VT(&v)) {
    case VT_EMPTY:
        number = Number::Integer(0);
        return S_OK;
    case VT_I1:
        number = Number::Integer(V_I1(&v));
        return S_OK;
    case VT_UI1:
        number = Number::Integer(V_UI1(&v));
        return S_OK;
    case VT_I2:
        number = Number::Integer(V_I2(&v));
        return S_OK;
    // VARIANT_TRUE is -1, so true turns into the number -1 and overflows when the target is
    // unsigned.
    case VT_BOOL:
        number = Number::Integer(V_BOOL(&v));
        return S_OK;
    case VT_UI2:
        number = Number::Integer(V_UI2(&v));
        return S_OK;
    case VT_I4:
    case VT_INT:
        number = Number::Integer(V_I4(&v));
        return S_OK;
    case VT_UI4:
    case VT_UINT:
        number = Number::Integer(V_UI4(&v));
        return S_OK;
    case VT_I8:
        number = Number::Integer(V_I8(&v));
        return S_OK;
    case VT_UI8:
        number = Number::Integer(V_UI8(&v));
        return S_OK;
    case VT_R4:
        number = Number::Real(V_R4(&v));
        return S_OK;
    case VT_R8:
        number = Number::Real(V_R8(&v));
        return S_OK;
    case VT_DATE:
        number = Number::Real(V_DATE(&v));
        return S_OK;
    case VT_CY:
        number = CurrencyNumber(V_CY(&v));
        return S_OK;
    case VT_BSTR:
        return com::ParseNumber(com::WideOrEmpty(V_BSTR(&v)), number);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Works on integers throughout, so no digit is lost to a double: -12500 gives "-1.25" and 30000
// gives "3".
std::u16string CurrencyText(LONGLONG value)
{
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest LONGLONG has no positive counterpart.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::u16string text = com::FormatInteger(static_cast<__int128>(magnitude / 10000));
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction) {
        // Adding 10000 keeps the leading zeros: a fraction of 500 becomes "10500", then "0500",
        // and "05" once the trailing zeros go. The loop ends because a non-zero fraction has a
        // non-zero digit.
        std::u16string digits = com::FormatInteger(fraction + 10000).substr(1);
        while (digits.back() == u'0')
            digits.pop_back();
        text += u"." + digits;
    }
    return negative ? u"-" + text : text;
}

// Text form of a by-value variant. Strings do not get here from Coerce, which copies equal types
// directly.
HRESULT TextOf(const VARIANT& v, USHORT flags, std::u16string& text)
{
    switch (V_VT(&v)) {
    case VT_EMPTY:
        text.clear();
        return S_OK;
    case VT_BOOL:
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            text = V_BOOL(&v) ? u"True" : u"False";
        else
            text = V_BOOL(&v) ? u"-1" : u"0";
        return S_OK;
    case VT_R4:
        // Seven digits hide the noise of widening a float: 0.1f prints as "0.1" and not as
        // "0.1000000015".
        text = com::FormatReal(V_R4(&v), 7);
        return S_OK;
    case VT_R8:
        text = com::FormatReal(V_R8(&v), 15);
        return S_OK;
    case VT_CY:
        text = CurrencyText(V_CY(&v).int64);
        return S_OK;
    case VT_DATE: {
        const COleDateTime date(V_DATE(&v));
        if (date.GetStatus() != COleDateTime::valid)
            return DISP_E_OVERFLOW;
        text = com::WideFromAnsi(date.Format());
        return S_OK;
    }
    // The types that reach this point and pass NumberOf are integers, so reading the integer
    // member alone is enough. The rest, such as VT_NULL, fail in NumberOf.
    default: {
        Number number;
        const HRESULT hr = NumberOf(v, number);
        if (FAILED(hr))
            return hr;
        text = com::FormatInteger(number.integer);
        return S_OK;
    }
    }
}

// Accepts the words true and false in any ASCII case, with blanks and tabs ignored, and otherwise
// a number: "0.0" is false, "2" is true. The number is parsed from the original text, not from the
// stripped word.
HRESULT BoolFromText(const std::u16string& text, VARIANT_BOOL& value)
{
    std::u16string word;
    for (char16_t c : text)
        if (c != u' ' && c != u'\t')
            word += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (word == u"true" || word == u"false") {
        value = word == u"true" ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    Number number;
    const HRESULT hr = com::ParseNumber(text, number);
    if (FAILED(hr))
        return hr;
    value = number.IsZero() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

// A parse that succeeds must also leave a valid status; either failure is reported as a type
// mismatch and leaves the value unset.
HRESULT DateFromText(const std::u16string& text, DATE& value)
{
    COleDateTime date;
    if (!date.ParseDateTime(com::AnsiFromWide(text.c_str()).c_str()) || date.GetStatus() != COleDateTime::valid)
        return DISP_E_TYPEMISMATCH;
    value = date.m_dt;
    return S_OK;
}

// Writes a number into the target type. The type field is set last, after the range checks, so a
// failed call leaves the variant's type as it was and VariantClear on it stays harmless.
HRESULT StoreNumber(const Number& number, VARTYPE vt, VARIANT& out)
{
    Range range;
    if (IntegerRange(vt, range)) {
        __int128 value = 0;
        const HRESULT hr = com::ToInteger(number, range.low, range.high, value);
        if (SUCCEEDED(hr))
            StoreInteger(out, vt, value);
        return hr;
    }
    const double value = number.AsDouble();
    switch (vt) {
    case VT_BOOL:
        V_BOOL(&out) = number.IsZero() ? VARIANT_FALSE : VARIANT_TRUE;
        break;
    case VT_R4:
        // A finite value beyond a float is an overflow, while infinities and NaN pass through to
        // the float.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
            return DISP_E_OVERFLOW;
        V_R4(&out) = static_cast<FLOAT>(value);
        break;
    case VT_R8:
        V_R8(&out) = value;
        break;
    case VT_DATE:
        // Written as a negated condition so that NaN, which fails every comparison, is refused
        // too. The open upper bound admits a time of day past MAX_DATE itself.
        if (!(value >= MIN_DATE && value < MAX_DATE + 1))
            return DISP_E_OVERFLOW;
        V_DATE(&out) = value;
        break;
    case VT_CY: {
        // Integers are scaled exactly, since 128 bits hold any 64-bit value times 10000. Reals are
        // rounded by ToInteger: 1.23456 becomes 12346 units, that is 1.2346.
        Number scaled = number.real ? Number::Real(value * 10000.0) : Number::Integer(number.integer * 10000);
        __int128 units = 0;
        const HRESULT hr = com::ToInteger(scaled, INT64_MIN, INT64_MAX, units);
        if (FAILED(hr))
            return hr;
        V_CY(&out).int64 = static_cast<LONGLONG>(units);
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    V_VT(&out) = vt;
    return S_OK;
}

// Declared ahead because CoerceObject and Coerce call each other.
HRESULT Coerce(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT& out);

// Converts an object either to another interface or, through its default property, to a plain
// value.
HRESULT CoerceObject(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT& out)
{
    IUnknown* object = V_UNKNOWN(&source);
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        void* converted = NULL;
        // QueryInterface returns a new reference, which the result then owns. A null object skips
        // the call and becomes a null pointer of the target type with S_OK.
        if (object && FAILED(object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &converted)))
            return DISP_E_TYPEMISMATCH;
        V_VT(&out) = vt;
        V_UNKNOWN(&out) = static_cast<IUnknown*>(converted);
        return S_OK;
    }
    // Any other type comes from the object's value property.
    if (V_VT(&source) != VT_DISPATCH || !object || (flags & VARIANT_NOVALUEPROP))
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS noArguments = {NULL, NULL, 0, 0};
    VARIANT value;
    VariantInit(&value);
    if (FAILED(V_DISPATCH(&source)->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &value,
                                           NULL, NULL)))
        return DISP_E_TYPEMISMATCH;
    // The added flag stops a value that is itself an object from being asked for its own value, so
    // the recursion ends here.
    const HRESULT hr = Coerce(value, flags | VARIANT_NOVALUEPROP, vt, out);
    VariantClear(&value);
    return hr;
}

// Converts a by-value source into an out variant that the caller has initialised as empty. The
// order of the tests matters: identical types first, then arrays, then objects, and only then text
// and numbers.
HRESULT Coerce(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT& out)
{
    const VARTYPE from = V_VT(&source);
    // This is the one way through for arrays, VT_NULL, VT_ERROR and VT_DECIMAL, which no later
    // step can produce.
    if (from == vt)
        return VariantCopy(&out, &source);
    if ((from | vt) & VT_ARRAY)
        return DISP_E_TYPEMISMATCH;
    // The out variant is already empty, so there is nothing to store.
    if (vt == VT_EMPTY)
        return S_OK;
    if (from == VT_DISPATCH || from == VT_UNKNOWN)
        return CoerceObject(source, flags, vt, out);
    // A plain value cannot become one of these, and a source of the same type has returned above.
    switch (vt) {
    case VT_NULL:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_ERROR:
    case VT_DECIMAL:
        return DISP_E_TYPEMISMATCH;
    default:
        break;
    }
    if (vt == VT_BSTR) {
        std::u16string text;
        const HRESULT hr = TextOf(source, flags, text);
        if (FAILED(hr))
            return hr;
        V_BSTR(&out) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!V_BSTR(&out))
            return E_OUTOFMEMORY;
        V_VT(&out) = VT_BSTR;
        return S_OK;
    }
    // Text to boolean or date needs its own parser: the numeric path below would refuse "True" or
    // a written date.
    if (from == VT_BSTR && vt == VT_BOOL) {
        const HRESULT hr = BoolFromText(com::WideOrEmpty(V_BSTR(&source)), V_BOOL(&out));
        if (SUCCEEDED(hr))
            V_VT(&out) = VT_BOOL;
        return hr;
    }
    if (from == VT_BSTR && vt == VT_DATE) {
        const HRESULT hr = DateFromText(com::WideOrEmpty(V_BSTR(&source)), V_DATE(&out));
        if (SUCCEEDED(hr))
            V_VT(&out) = VT_DATE;
        return hr;
    }
    // Everything else goes through a Number, so each type needs only one way in and one way out.
    Number number;
    const HRESULT hr = NumberOf(source, number);
    if (FAILED(hr))
        return hr;
    return StoreNumber(number, vt, out);
}

// A reference is refused as a target, since a converted value has no outside storage to refer to.
bool IsValidTarget(VARTYPE vt)
{
    if (vt & VT_BYREF)
        return false;
    return com::IsValidVariantType(vt);
}

} // namespace

// Resolves a reference, converts into a separate result and replaces the destination last. Source
// and destination may therefore be the same variant, and a failed conversion leaves the
// destination unchanged.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    if (!IsValidTarget(vt))
        return DISP_E_BADVARTYPE;
    VARIANT source;
    VariantInit(&source);
    HRESULT hr = VariantCopyInd(&source, pvarSrc);
    if (FAILED(hr))
        return hr;
    VARIANT result;
    VariantInit(&result);
    hr = Coerce(source, wFlags, vt, result);
    // The result owns its own copies by now, so the intermediate source can go whether or not the
    // conversion worked.
    VariantClear(&source);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}

// The locale is ignored: every locale gets the same conversion.
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID, USHORT wFlags, VARTYPE vt)
{
    return VariantChangeType(pvargDest, pvarSrc, wFlags, vt);
}
