// Late-bound calls on objects a client passes in (forms, text controls,
// collections), by member name. A member the object lacks, or a call it
// fails, ends the caller's member with the run time's error.
#pragma once

#include <initializer_list>

#include "com/oaidl.h"
#include "zef_text.h"

// The object a variant holds (VT_DISPATCH, by value or by reference); NULL
// for an empty reference or no object.
IDispatch* ObjectOf(const VARIANT& value);

// Calls name with the arguments (in declared order) and returns the result.
VARIANT LateCall(IDispatch* object, const char16_t* name, WORD flags, std::initializer_list<VARIANT> args = {});
void LatePut(IDispatch* object, const char16_t* name, VARIANT value);

VARIANT VariantI4(long value);
VARIANT VariantR8(double value);
// Owns its BSTR: clear it with VariantClear.
VARIANT VariantOfText(const ZString& text);
double VariantNumber(const VARIANT& value);
