/*
 * Parses text into a Number, rounds a Number into a bounded integer and writes numbers as text.
 * ParseNumber trims the input, sends "&H" and "&O" forms to ParseRadix and rewrites anything else
 * as plain ASCII for std::from_chars, which does not depend on the locale. A whole number that
 * fits a long long stays an exact integer; other accepted decimal input becomes a double. The
 * functions share no state, and those returning an HRESULT set their output only on success.
 */
#include "variant_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace com {

namespace {

// 0xA0 is the no-break space.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::u16string Trimmed(const std::u16string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Reads the digits after "&H" or "&O": "FF" in radix 16 goes from 15 to 15 * 16 + 15 = 255. No
// digits, or a digit outside the radix such as 8 in octal, is a type mismatch.
HRESULT ParseRadix(const std::u16string& digits, int radix, bool negative, Number& number)
{
    if (digits.empty())
        return DISP_E_TYPEMISMATCH;
    __int128 value = 0;
    for (char16_t c : digits) {
        int digit = -1;
        if (IsDigit(c))
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= radix)
            return DISP_E_TYPEMISMATCH;
        // The limit is checked after every digit, so the value is below 2^64 before each
        // multiplication and cannot overflow 128 bits.
        value = value * radix + digit;
        if (value > static_cast<__int128>(UINT64_MAX))
            return DISP_E_OVERFLOW;
    }
    number = Number::Integer(negative ? -value : value);
    return S_OK;
}

} // namespace

HRESULT ParseNumber(const std::u16string& input, Number& number)
{
    const std::u16string text = Trimmed(input);
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    // The sign has been taken already, so "-&H10" is -16.
    if (pos + 1 < text.size() && text[pos] == u'&') {
        const char16_t kind = text[pos + 1];
        if (kind == u'H' || kind == u'h')
            return ParseRadix(text.substr(pos + 2), 16, negative, number);
        if (kind == u'O' || kind == u'o')
            return ParseRadix(text.substr(pos + 2), 8, negative, number);
        return DISP_E_TYPEMISMATCH;
    }
    // Gather the plain digits, dropping the group separators of the whole part.
    std::string plain(negative ? "-" : "");
    size_t wholeDigits = 0;
    for (; pos < text.size() && (IsDigit(text[pos]) || text[pos] == u','); ++pos) {
        // A comma needs a digit before it, but the group sizes are not checked: "1,234" and
        // "12,34" are both accepted.
        if (text[pos] == u',') {
            if (wholeDigits == 0)
                return DISP_E_TYPEMISMATCH;
            continue;
        }
        plain += static_cast<char>(text[pos]);
        ++wholeDigits;
    }
    bool real = false;
    size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == u'.') {
        real = true;
        plain += '.';
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++fractionDigits)
            plain += static_cast<char>(text[pos]);
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, a lone "." or sign does
    // not.
    if (wholeDigits + fractionDigits == 0)
        return DISP_E_TYPEMISMATCH;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E' || text[pos] == u'd' || text[pos] == u'D')) {
        real = true;
        // A "d" exponent is written as "e", the only letter from_chars knows: "1d3" is read as
        // 1e3, or 1000.
        plain += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
            plain += static_cast<char>(text[pos++]);
        size_t exponentDigits = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++exponentDigits)
            plain += static_cast<char>(text[pos]);
        if (exponentDigits == 0)
            return DISP_E_TYPEMISMATCH;
    }
    // Anything left over, such as the unit in "12 kg", makes the whole text no number.
    if (pos != text.size())
        return DISP_E_TYPEMISMATCH;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    // A whole number too large for a long long falls through and is read as a double.
    if (!real) {
        long long whole = 0;
        auto [end, error] = std::from_chars(first, last, whole);
        if (error == std::errc() && end == last) {
            number = Number::Integer(whole);
            return S_OK;
        }
    }
    // The end pointer must follow the shortened text, as the parse below counts as complete only
    // when it stops there.
    if (plain.back() == '.') {
        plain.pop_back();
        last = plain.data() + plain.size();
    }
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // A tiny value underflows to zero; a huge one has no double.
        if (plain.find("e-") == std::string::npos)
            return DISP_E_OVERFLOW;
        value = 0;
    } else if (error != std::errc() || end != last) {
        return DISP_E_TYPEMISMATCH;
    }
    number = Number::Real(value);
    return S_OK;
}

// An integer is only compared with the bounds; a real is rounded first, so 255.4 fits an upper
// bound of 255 and 255.5, rounded to 256, does not.
HRESULT ToInteger(const Number& number, __int128 low, __int128 high, __int128& result)
{
    if (!number.real) {
        if (number.integer < low || number.integer > high)
            return DISP_E_OVERFLOW;
        result = number.integer;
        return S_OK;
    }
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(number.value);
    // Keeps the cast below defined by refusing NaN, infinities and values far outside. The bounds
    // themselves are rounded here: INT64_MAX turns into 2^63 as a double, so 2^63 passes this test
    // and is caught by the exact comparison after the cast.
    if (!std::isfinite(rounded) || rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        return DISP_E_OVERFLOW;
    const __int128 value = static_cast<__int128>(rounded);
    if (value < low || value > high)
        return DISP_E_OVERFLOW;
    result = value;
    return S_OK;
}

std::u16string FormatReal(double value, int digits)
{
    // Catches negative zero as well, which would otherwise print as "-0".
    if (value == 0)
        return u"0";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (error != std::errc())
        return u"0";
    std::u16string text;
    for (const char* p = buffer; p != end; ++p)
        text += static_cast<char16_t>(*p == 'e' ? 'E' : *p);
    return text;
}

// Peels off the lowest digit and puts it in front, so 120 grows as "0", "20", "120". Zero needs
// its own case because the loop would leave the text empty.
std::u16string FormatInteger(__int128 value)
{
    if (value == 0)
        return u"0";
    const bool negative = value < 0;
    // Converted to unsigned before the negation, so even the lowest 128-bit value has a magnitude.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
    std::u16string text;
    while (magnitude) {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? u"-" + text : text;
}

} // namespace com
