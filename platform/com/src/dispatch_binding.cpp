/*
 * Turns a caller's VARIANT into the variant that a member adapter receives, and prepares and
 * finishes the slot for its result. BindArgument chooses between passing a value and passing an
 * address; both ways first try to use the caller's storage and fall back on a conversion.
 * Converted copies live in a CallTemporaries slot, while bound variants are plain aliases that
 * must not be cleared. The temporaries therefore have to outlive the call. For a result,
 * BindRetval comes before the call and FinishRetval after it succeeded.
 */
#include "dispatch_binding.h"

#include "com/dispatch_table.h"
#include "com/safearray.h"
#include "com/variant.h"

namespace com {

namespace {

// The address of a variant's value, as a by-reference variant holds it.
void* ValueAddress(VARIANT& v)
{
    // A DECIMAL covers the whole VARIANT from its first byte, with its reserved word lying over
    // vt. Other values start in the union behind the header, where llVal stands.
    return V_VT(&v) == VT_DECIMAL ? static_cast<void*>(&v.decVal) : static_cast<void*>(&v.llVal);
}

void PointAt(VARIANT& bound, VARTYPE type, void* address)
{
    VariantInit(&bound);
    V_VT(&bound) = static_cast<VARTYPE>(type | VT_BYREF);
    V_BYREF(&bound) = address;
}

bool IsArrayOf(VARTYPE actual, VARTYPE wanted)
{
    // VT_ARRAY alone accepts any element type: 0x2008 (array of BSTR) fits a wanted 0x2000. With
    // an element type given the match is exact, so 0x2008 does not fit 0x2003.
    return (actual & VT_ARRAY) && (wanted == VT_ARRAY || actual == wanted);
}

HRESULT BindValue(const VARIANT& argument, VARTYPE type, VARIANT& temporary, VARIANT& bound)
{
    const VARIANT& value =
        V_VT(&argument) == (VT_VARIANT | VT_BYREF) ? *V_VARIANTREF(&argument) : argument;
    if (type == VT_VARIANT || V_VT(&value) == type || ((type & VT_ARRAY) && IsArrayOf(V_VT(&value), type))) {
        bound = value; // the caller keeps owning it
        return S_OK;
    }
    if (type & VT_ARRAY) {
        if ((V_VT(&value) & VT_BYREF) && IsArrayOf(V_VT(&value) & ~VT_BYREF, type)) {
            bound = value;
            V_VT(&bound) = static_cast<VARTYPE>(V_VT(&value) & ~VT_BYREF);
            // For a parameter of type 0x2008 and an argument of 0x6008, the reference is followed
            // once and the member gets the array pointer itself, still owned by the caller.
            V_ARRAY(&bound) = *V_ARRAYREF(&value);
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    const HRESULT hr = VariantChangeType(&temporary, &value, 0, type);
    if (FAILED(hr))
        return hr;
    // bound shares the string or object held by temporary. For an integer 7 passed to a BSTR
    // parameter, temporary owns the string "7", and clearing bound as well would free it twice.
    bound = temporary;
    return S_OK;
}

HRESULT BindReference(VARIANT& argument, VARTYPE type, VARIANT& temporary, VARIANT& bound)
{
    const VARTYPE base = static_cast<VARTYPE>(type & ~VT_BYREF);
    const VARTYPE actual = V_VT(&argument);
    // A reference to a type of the same storage (VT_DATE for a double*) is
    // passed through, so the member's output reaches the caller.
    const bool sameStorage = (actual & VT_BYREF) && !(actual & VT_ARRAY) && !(base & VT_ARRAY)
                             && StorageType(actual & ~VT_BYREF) == StorageType(base);
    if (actual == type || sameStorage
        || ((base & VT_ARRAY) && (actual & VT_BYREF) && IsArrayOf(actual & ~VT_BYREF, base))) {
        if (!V_BYREF(&argument))
            return E_POINTER;
        // bound keeps the argument's own tag, so a VT_DATE reference stays one even when the
        // parameter is a double*.
        bound = argument;
        return S_OK;
    }
    if (base == VT_VARIANT) {
        // The member sees the caller's own variant.
        PointAt(bound, VT_VARIANT,
                actual == (VT_VARIANT | VT_BYREF) ? static_cast<void*>(V_VARIANTREF(&argument)) : &argument);
        return S_OK;
    }
    if (actual == (VT_VARIANT | VT_BYREF)) {
        VARIANT* inner = V_VARIANTREF(&argument);
        if (!inner)
            return E_POINTER;
        // The inner variant is itself a reference of the wanted type, so its pointer is handed on
        // and the member writes where it points.
        if (V_VT(inner) == type) {
            bound = *inner;
            return S_OK;
        }
        if (!(V_VT(inner) & (VT_BYREF | VT_ARRAY)) && !(base & VT_ARRAY)
            && StorageType(V_VT(inner)) == StorageType(base)) {
            // No conversion is needed when the storage agrees, and the caller's variant keeps its
            // own tag.
            PointAt(bound, base, ValueAddress(*inner));
            return S_OK;
        }
        // The caller's variant takes the parameter's type, so what the member
        // writes reaches the caller.
        if (base & VT_ARRAY) {
            if (!IsArrayOf(V_VT(inner), base))
                return DISP_E_TYPEMISMATCH;
        } else {
            // Converts in place: an inner VT_I2 of 5 for a BSTR* becomes the string "5", and the
            // member is then pointed at that string's slot.
            const HRESULT hr = VariantChangeType(inner, inner, 0, base);
            if (FAILED(hr))
                return hr;
        }
        PointAt(bound, base, ValueAddress(*inner));
        return S_OK;
    }
    if (base & VT_ARRAY) {
        if (!IsArrayOf(actual, base))
            return DISP_E_TYPEMISMATCH;
        PointAt(bound, base, ValueAddress(argument));
        return S_OK;
    }
    // A value where a reference is wanted: the member works on a copy.
    const HRESULT hr = VariantChangeType(&temporary, &argument, 0, base);
    if (FAILED(hr))
        return hr;
    // What the member writes here ends with the temporary and does not reach the caller.
    PointAt(bound, base, ValueAddress(temporary));
    return S_OK;
}

} // namespace

CallTemporaries::CallTemporaries(size_t count) : m_variants(count)
{
    // VT_EMPTY makes the VariantClear in the destructor harmless for slots that no parameter used.
    for (VARIANT& v : m_variants)
        VariantInit(&v);
}

CallTemporaries::~CallTemporaries()
{
    for (VARIANT& v : m_variants)
        VariantClear(&v);
}

HRESULT BindArgument(VARIANT& argument, VARTYPE type, VARIANT& temporary, VARIANT& bound)
{
    VariantInit(&bound);
    if (type & VT_BYREF)
        return BindReference(argument, type, temporary, bound);
    return BindValue(argument, type, temporary, bound);
}

void BindRetval(VARTYPE type, VARIANT& retval, VARIANT& bound)
{
    VariantInit(&retval);
    // The member finds a zeroed slot, so a string, object or array result that it does not set
    // reads as null.
    retval.llVal = 0;
    if (type == VT_VARIANT) {
        PointAt(bound, VT_VARIANT, &retval);
        return;
    }
    // The tag is set before the call, so that a result written by a member that then fails is
    // cleared by its type. An array of unknown element type is provisionally one of VARIANT.
    V_VT(&retval) = type == VT_ARRAY ? static_cast<VARTYPE>(VT_ARRAY | VT_VARIANT) : type;
    PointAt(bound, type, ValueAddress(retval));
}

void FinishRetval(VARTYPE type, VARTYPE resultType, VARIANT& retval)
{
    if (!(type & VT_ARRAY)) {
        // The slot was typed by storage; resultType is what the caller sees, for example VT_DATE
        // for a VT_R8 slot. A VARIANT result keeps the type the member gave it.
        if (type != VT_VARIANT)
            V_VT(&retval) = resultType;
        return;
    }
    VARTYPE element = VT_VARIANT;
    // A null array becomes VT_EMPTY. If an array cannot tell its element type, the tag from
    // BindRetval stays.
    if (!V_ARRAY(&retval) || FAILED(SafeArrayGetVartype(V_ARRAY(&retval), &element))) {
        if (!V_ARRAY(&retval))
            V_VT(&retval) = VT_EMPTY;
        return;
    }
    V_VT(&retval) = static_cast<VARTYPE>(VT_ARRAY | element);
}

} // namespace com
