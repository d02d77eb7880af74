// VARIANT handling: initialisation, release of what a variant owns, copies
// and type coercion.
//
// Coercions run in the C locale whatever the process locale: a full stop is
// the decimal point and a comma may group thousands. Booleans are
// VARIANT_TRUE (-1) and VARIANT_FALSE (0); as text they are "-1" and "0",
// or "True" and "False" with VARIANT_ALPHABOOL. Dates read and write as the
// framework's COleDateTime does ("1/31/2000 1:45:00 PM").
#pragma once

#include "com/oaidl.h"

// Flags of VariantChangeType.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_CALENDAR_HIJRI 0x08
#define VARIANT_LOCALBOOL 0x10

void VariantInit(VARIANTARG* pvarg);
// Frees the string, array or interface the variant owns (never what a
// by-reference variant points to) and leaves it VT_EMPTY.
// DISP_E_ARRAYISLOCKED for a locked array; DISP_E_BADVARTYPE for an unknown type.
HRESULT VariantClear(VARIANTARG* pvarg);
// Deep copy: strings and arrays are duplicated, interfaces AddRef'ed; the
// destination is cleared first. By-reference variants copy the reference.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// As VariantCopy, but a by-reference source is copied as the value it points to.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);

// Coerces the source (by reference or not) into vt. Source and destination
// may be the same variant; the destination is left as it was on failure.
// DISP_E_TYPEMISMATCH when the value has no form in that type,
// DISP_E_OVERFLOW when it is out of range, DISP_E_BADVARTYPE for a bad type.
// An object converts through its value property (DISPID_VALUE) unless
// VARIANT_NOVALUEPROP is given.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);
// The locale is accepted and not consulted.
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt);
