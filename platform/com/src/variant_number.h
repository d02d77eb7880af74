// Numbers on their way between variant types, and their text in the C
// locale.
#pragma once

#include <string>

#include "com/oaidl.h"

namespace com {

// Either an exact integer (every integer type fits) or a double.
struct Number {
    bool real = false;
    __int128 integer = 0;
    double value = 0;

    static Number Integer(__int128 v)
    {
        Number n;
        n.integer = v;
        return n;
    }
    static Number Real(double v)
    {
        Number n;
        n.real = true;
        n.value = v;
        return n;
    }
    double AsDouble() const { return real ? value : static_cast<double>(integer); }
    bool IsZero() const { return real ? value == 0 : integer == 0; }
};

// S_OK, DISP_E_TYPEMISMATCH when it is no number, DISP_E_OVERFLOW when it
// is beyond a double. Spaces around, a sign, commas grouping the whole part,
// a fraction, an exponent, and "&H" (hexadecimal) or "&O" (octal) integers.
HRESULT ParseNumber(const std::u16string& text, Number& number);

// Integers to the nearest, halves to the even neighbour, as the system
// rounds. DISP_E_OVERFLOW outside [low, high].
HRESULT ToInteger(const Number& number, __int128 low, __int128 high, __int128& result);

// Shortest text of the value with up to `digits` significant digits;
// exponents as "1E+20".
std::u16string FormatReal(double value, int digits);
std::u16string FormatInteger(__int128 value);

} // namespace com
