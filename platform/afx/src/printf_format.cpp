// One conversion at a time: the argument is fetched by the original
// platform's size rules, then numbers go through the C library's snprintf and
// text is padded here (so %S can take UTF-16 whatever wchar_t is).
#include "printf_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "win/codepage.h"
#include "win/system.h"

namespace afx_printf {
namespace {

// Formats printf-style text into a std::string. FormatV copies plain characters and, at a percent
// sign, has ParseFieldFormat read the specification into a FieldFormat, which AppendConversion
// uses to fetch the argument and append the result. Numbers are rendered by AppendNative, while
// text, characters and pointers end in Pad. One va_list is passed along by reference, so each
// argument must be fetched in format order and with its right type, or those after it are misread.
enum class Size { Default, Char, Short, Long32, Long64, Pointer };

// One parsed specification. A negative precision means none was given, which differs from zero; a
// width of zero or less asks for no padding.
struct FieldFormat {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char conversion = 0;

    bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
};

// The zero test is needed because strchr also finds the terminator of its list.
bool IsConversion(char ch) { return ch != 0 && strchr("diouxXcCsSeEfFgGaApn%", ch) != NULL; }

// Reads flags, width, precision and size prefix; p ends on the conversion.
FieldFormat ParseFieldFormat(const char*& p, va_list& args)
{
    FieldFormat field;
    // Testing *p first keeps the loop from running past the end of the format, as strchr would
    // match its terminating zero.
    while (*p && strchr("-+ 0#", *p))
        field.flags += *p++;
    if (*p == '*') {
        field.width = va_arg(args, int);
        // A negative width argument means left alignment: -8 becomes the '-' flag with width 8.
        if (field.width < 0) {
            field.flags += '-';
            field.width = -field.width;
        }
        ++p;
    } else {
        for (field.width = 0; *p >= '0' && *p <= '9'; ++p)
            field.width = field.width * 10 + (*p - '0');
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            field.precision = va_arg(args, int); // negative: as if omitted
            ++p;
        } else {
            // A dot without digits leaves precision 0, so "%.s" prints no text.
            for (field.precision = 0; *p >= '0' && *p <= '9'; ++p)
                field.precision = field.precision * 10 + (*p - '0');
        }
    }
    for (;;) {
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            field.size = Size::Long64;
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            field.size = Size::Long32;
            p += 3;
        } else if (p[0] == 'l' && p[1] == 'l') {
            field.size = Size::Long64;
            p += 2;
        } else if (p[0] == 'h' && p[1] == 'h') {
            field.size = Size::Char;
            p += 2;
        } else if (*p == 'h') {
            field.size = Size::Short;
            ++p;
        } else if (*p == 'l' || *p == 'w') {
            // For integers this size reads an int, even where the compiler's long is 64 bits; for
            // c and s it selects UTF-16.
            field.size = Size::Long32;
            ++p;
        } else if (*p == 'I' || *p == 'z' || *p == 't' || *p == 'j') {
            field.size = *p == 'j' ? Size::Long64 : Size::Pointer;
            ++p;
        } else if ((*p == 'F' || *p == 'N' || *p == 'L') && IsConversion(p[1]) && p[1] != '%') {
            ++p; // far/near/long double prefixes: nothing on this platform
        } else {
            break;
        }
    }
    // Left on the conversion character, not after it, since the loop in FormatV makes that step.
    // It is 0 when the format ended early.
    field.conversion = *p;
    return field;
}

// Takes an explicit length, so the text may hold zero bytes or lack a terminator. Width 6 with
// "abc" adds three fill characters; longer text is never cut, and '-' overrides '0'.
void Pad(std::string& out, const FieldFormat& field, const char* text, size_t nLen)
{
    size_t nWidth = field.width > 0 ? static_cast<size_t>(field.width) : 0;
    size_t nFill = nWidth > nLen ? nWidth - nLen : 0;
    if (field.Has('-')) {
        out.append(text, nLen);
        out.append(nFill, ' ');
    } else {
        // The original run time pads text with zeros under the 0 flag too.
        out.append(nFill, field.Has('0') ? '0' : ' ');
        out.append(text, nLen);
    }
}

void AppendNarrow(std::string& out, const FieldFormat& field, const char* text)
{
    if (text == NULL)
        text = "(null)";
    // With a precision, strnlen reads no further than that many bytes, so such text needs no
    // terminator. The cut applies to "(null)" too: "%.3s" gives "(nu".
    size_t nLen = field.precision >= 0 ? strnlen(text, field.precision) : strlen(text);
    Pad(out, field, text, nLen);
}

void AppendWide(std::string& out, const FieldFormat& field, const WCHAR* text, int nUnits)
{
    if (text == NULL) {
        AppendNarrow(out, field, NULL);
        return;
    }
    std::string converted;
    if (nUnits > 0) {
        // The first call only measures, the second writes. Since the unit count is passed, no
        // terminator is added. Pad then measures the width in converted bytes, not in UTF-16
        // units.
        int nBytes = WideCharToMultiByte(CP_ACP, 0, text, nUnits, NULL, 0, NULL, NULL);
        if (nBytes > 0) {
            converted.resize(nBytes);
            WideCharToMultiByte(CP_ACP, 0, text, nUnits, converted.data(), nBytes, NULL, NULL);
        }
    }
    Pad(out, field, converted.data(), converted.size());
}

void AppendWideString(std::string& out, const FieldFormat& field, const WCHAR* text)
{
    int nUnits = 0;
    if (text != NULL) {
        size_t nLen = u16len(text);
        // Precision counts characters: never cut a surrogate pair in half.
        if (field.precision >= 0 && nLen > static_cast<size_t>(field.precision)) {
            nLen = field.precision;
            // With precision 3, "ab" followed by a surrogate pair would end on the pair's first
            // half, so only "ab" is kept.
            if (nLen > 0 && text[nLen - 1] >= 0xD800 && text[nLen - 1] <= 0xDBFF)
                --nLen;
        }
        nUnits = static_cast<int>(nLen);
    }
    AppendWide(out, field, text, nUnits);
}

// Rebuilds the conversion for snprintf with the width and precision resolved.
std::string NativeFormat(const FieldFormat& field, const char* lengthModifier, char conversion)
{
    std::string native = "%" + field.flags;
    // A zero width is left out because the C library would read the digit as the '0' flag. Flags
    // "-", width 8 and precision 3 with "ll" and 'd' give "%-8.3lld".
    if (field.width > 0)
        native += std::to_string(field.width);
    if (field.precision >= 0)
        native += "." + std::to_string(field.precision);
    native += lengthModifier;
    native += conversion;
    return native;
}

// T must be the type that the native format names, since snprintf can't check it. snprintf returns
// the full length even when the buffer is too small, so a result of 64 or more characters is
// printed again into a string with room for the terminator.
template <typename T>
void AppendNative(std::string& out, const std::string& native, T value)
{
    char small[64];
    int n = snprintf(small, sizeof small, native.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, n);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    snprintf(big.data(), big.size(), native.c_str(), value);
    out.append(big.data(), n);
}

void AppendInteger(std::string& out, const FieldFormat& field, va_list& args)
{
    bool isSigned = field.conversion == 'd' || field.conversion == 'i';
    // The modifier is "ll" for each size because the value is widened to long long first; the size
    // prefix matters only when the argument is fetched.
    std::string native = NativeFormat(field, "ll", field.conversion);
    if (isSigned) {
        long long value;
        switch (field.size) {
        case Size::Long64: value = va_arg(args, long long); break;
        case Size::Pointer: value = va_arg(args, intptr_t); break;
        // Short and char arguments arrive promoted to int and are cut back here: 65537 under "%hd"
        // prints 1.
        case Size::Short: value = static_cast<short>(va_arg(args, int)); break;
        case Size::Char: value = static_cast<signed char>(va_arg(args, int)); break;
        default: value = va_arg(args, int); break;
        }
        AppendNative(out, native, value);
    } else {
        unsigned long long value;
        switch (field.size) {
        case Size::Long64: value = va_arg(args, unsigned long long); break;
        case Size::Pointer: value = va_arg(args, uintptr_t); break;
        case Size::Short: value = static_cast<unsigned short>(va_arg(args, unsigned)); break;
        case Size::Char: value = static_cast<unsigned char>(va_arg(args, unsigned)); break;
        // Fetched as unsigned so that widening adds no sign bits: -1 under "%x" prints ffffffff,
        // not sixteen digits.
        default: value = va_arg(args, unsigned); break;
        }
        AppendNative(out, native, value);
    }
}

void AppendConversion(std::string& out, const FieldFormat& field, va_list& args)
{
    switch (field.conversion) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        AppendInteger(out, field, args);
        break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        AppendNative(out, NativeFormat(field, "", field.conversion), va_arg(args, double));
        break;
    case 'c':
    case 'C': {
        // C is UTF-16 unless h precedes it; c is 8-bit unless l or w does. The s and S case
        // follows the same rule.
        bool wide = field.conversion == 'C' ? field.size != Size::Short : field.size == Size::Long32;
        if (wide) {
            WCHAR ch = static_cast<WCHAR>(va_arg(args, int));
            AppendWide(out, field, &ch, 1);
        } else {
            char ch = static_cast<char>(va_arg(args, int));
            // The length is fixed at 1, so a zero character is written as well.
            Pad(out, field, &ch, 1);
        }
        break;
    }
    case 's':
    case 'S': {
        bool wide = field.conversion == 'S' ? field.size != Size::Short : field.size == Size::Long32;
        if (wide)
            AppendWideString(out, field, va_arg(args, const WCHAR*));
        else
            AppendNarrow(out, field, va_arg(args, const char*));
        break;
    }
    case 'p': {
        // Upper-case hex digits, zero-padded to the pointer's width.
        char digits[2 * sizeof(void*) + 1];
        // With 8-byte pointers this gives 16 digits, and the buffer has one byte more for the
        // terminator.
        snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(args, void*))));
        FieldFormat text = field;
        text.precision = -1;
        Pad(out, text, digits, strlen(digits));
        break;
    }
    case 'n': {
        int* pCount = va_arg(args, int*);
        if (pCount != NULL)
            *pCount = static_cast<int>(out.size());
        break;
    }
    default:
        // An unknown conversion character stands for itself.
        out += field.conversion;
        break;
    }
}

} // namespace

void FormatV(std::string& out, const char* format, va_list args)
{
    va_list ap;
    // The helpers take va_list by reference. Where va_list is an array type, the parameter args is
    // really a pointer and could not bind to that, but this local copy can.
    va_copy(ap, args);
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        FieldFormat field = ParseFieldFormat(p, ap);
        // Leaving here also keeps the loop's ++p from stepping over the terminator, as for "100%".
        if (field.conversion == 0)
            break; // a format that ends inside a conversion
        AppendConversion(out, field, ap);
    }
    va_end(ap);
}

} // namespace afx_printf
