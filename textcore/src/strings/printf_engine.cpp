// One printf engine for both output widths.
#include "printf_engine.h"

#include "runtime_text.h"
#include "unit_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace textcore {
namespace {

// One field of a format, filled by ParseFieldFormat and made afresh for each one. The flags are
// kept as text because NumberFormat hands them on to snprintf unchanged.
struct FieldFormat {
    std::string flags;
    int width = 0;
    int precision = -1; // -1: none given
    char size = 0;      // 'h', 'l' (also 'w'), or 'q' for 64-bit
    char conversion = 0;
};

template <class Ch>
bool IsDigit(Ch c)
{
    return c >= '0' && c <= '9';
}

// Reads flags, width, precision and size after the '%'.
template <class Ch>
const Ch* ParseFieldFormat(const Ch* f, FieldFormat& field, va_list& args)
{
    for (;; ++f) {
        if (*f == '-' || *f == '+' || *f == '0' || *f == ' ' || *f == '#')
            field.flags += static_cast<char>(*f);
        else
            break;
    }
    // A '*' takes its number from the argument list, ahead of the value to print. A negative width
    // means left alignment: -8 becomes the '-' flag and width 8.
    if (*f == '*') {
        field.width = va_arg(args, int);
        if (field.width < 0) {
            field.flags += '-';
            field.width = -field.width;
        }
        ++f;
    } else {
        while (IsDigit(*f))
            field.width = field.width * 10 + (*f++ - '0');
    }
    if (*f == '.') {
        ++f;
        field.precision = 0;
        if (*f == '*') {
            field.precision = va_arg(args, int);
            if (field.precision < 0)
                field.precision = -1;
            ++f;
        } else {
            while (IsDigit(*f))
                field.precision = field.precision * 10 + (*f++ - '0');
        }
    }
    // Several prefixes may follow one another, and the last that sets size wins. The test for "ll"
    // comes before the one for a single 'l'; otherwise "%lld" would be read as two 'l' prefixes
    // and fetch a 32-bit argument.
    for (;;) {
        if (*f == 'h') {
            field.size = 'h';
            ++f;
        } else if (*f == 'l' && f[1] == 'l') {
            field.size = 'q';
            f += 2;
        } else if (*f == 'l' || *f == 'w') {
            field.size = 'l';
            ++f;
        } else if (*f == 'I' && f[1] == '6' && f[2] == '4') {
            field.size = 'q';
            f += 3;
        } else if (*f == 'I' && f[1] == '3' && f[2] == '2') {
            // Leaves size alone: without a prefix FormatNumber already reads an int.
            f += 3;
        } else if (*f == 'L' || *f == 'F' || *f == 'N') {
            ++f; // accepted and ignored
        } else {
            break;
        }
    }
    field.conversion = static_cast<char>(*f);
    // The terminator is not stepped over, so the loop in Format sees it and stops after an
    // unfinished field.
    return *f ? f + 1 : f;
}

bool HasFlag(const FieldFormat& field, char flag)
{
    return field.flags.find(flag) != std::string::npos;
}

// Rebuilds an 8-bit format for snprintf from the parsed parts: flag '-', width 8, precision 3,
// modifier "ll" and 'd' give "%-8.3lld". A '*' has been resolved by now, so none remains in it.
std::string NumberFormat(const FieldFormat& field, const char* lengthModifier, char conversion)
{
    std::string fmt = "%" + field.flags;
    if (field.width > 0)
        fmt += std::to_string(field.width);
    if (field.precision >= 0) {
        fmt += '.';
        fmt += std::to_string(field.precision);
    }
    fmt += lengthModifier;
    fmt += conversion;
    return fmt;
}

template <class T>
std::string PrintNumber(const std::string& fmt, T value)
{
    // The first call only measures. A zero length is normal, as for "%.0d" with value 0, and gives
    // empty text just as an error does.
    const int n = snprintf(nullptr, 0, fmt.c_str(), value);
    if (n <= 0)
        return {};
    std::string text(static_cast<size_t>(n), '\0');
    snprintf(text.data(), text.size() + 1, fmt.c_str(), value);
    return text;
}

bool IsNumberConversion(char c)
{
    return std::string_view("diuxXoeEfgGaAp").find(c) != std::string_view::npos;
}

// Each conversion handled here must take exactly one argument, of its type after promotion, or
// later fields read the wrong values. Size 'l' goes the same way as no prefix because long has 32
// bits on Windows.
std::string FormatNumber(const FieldFormat& field, va_list& args)
{
    switch (field.conversion) {
    case 'd':
    case 'i':
        if (field.size == 'q')
            return PrintNumber(NumberFormat(field, "ll", field.conversion), va_arg(args, long long));
        // A short arrives promoted to int and is cut back first: 65535 under %hd prints -1.
        if (field.size == 'h')
            return PrintNumber(NumberFormat(field, "", field.conversion), static_cast<int>(static_cast<short>(va_arg(args, int))));
        return PrintNumber(NumberFormat(field, "", field.conversion), va_arg(args, int));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (field.size == 'q')
            return PrintNumber(NumberFormat(field, "ll", field.conversion), va_arg(args, unsigned long long));
        if (field.size == 'h')
            return PrintNumber(NumberFormat(field, "", field.conversion),
                               static_cast<unsigned>(static_cast<unsigned short>(va_arg(args, unsigned))));
        return PrintNumber(NumberFormat(field, "", field.conversion), va_arg(args, unsigned));
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return PrintNumber(NumberFormat(field, "", field.conversion), va_arg(args, double));
    case 'p': {
        // Upper-case hexadecimal over the pointer's full width.
        const unsigned long long value = reinterpret_cast<UINT_PTR>(va_arg(args, void*));
        // Flags, width and precision of the field are not used. With 8-byte pointers the format is
        // "%016llX", so 0x1234 prints as 0000000000001234.
        return PrintNumber("%0" + std::to_string(sizeof(void*) * 2) + "llX", value);
    }
    default:
        return {};
    }
}

// The output width's own text type and the conversions into it.
template <class Ch>
struct Output;

template <>
struct Output<WCHAR> {
    using String = std::u16string;
    static String FromNarrow(const char* s, int n) { return rt::NarrowToWide(s, n); }
    static String FromWide(const WCHAR* s, int n) { return String(s, static_cast<size_t>(n)); }
    static String FromAscii(const std::string& s) { return String(s.begin(), s.end()); }
    // The string or character argument without a size prefix: wide for
    // lower-case conversions, 8-bit for upper-case ones.
    static bool PlainIsWide(char conversion) { return conversion == 's' || conversion == 'c'; }
    static int LiteralStep(const WCHAR*) { return 1; }
};

template <>
struct Output<char> {
    using String = std::string;
    static String FromNarrow(const char* s, int n) { return String(s, static_cast<size_t>(n)); }
    static String FromWide(const WCHAR* s, int n) { return rt::WideToNarrow(s, n); }
    static String FromAscii(const std::string& s) { return s; }
    static bool PlainIsWide(char conversion) { return conversion == 'S' || conversion == 'C'; }
    // Whole characters are copied, so Format does not test a trail byte for '%'.
    static int LiteralStep(const char* p) { return rt::MultiByteStep(p); }
};

// Pads to field.width, counted in output units. '-' beats '0', and '0' applies to text too: "%06s"
// with "abc" gives "000abc".
template <class Ch>
void AppendPadded(typename Output<Ch>::String& out, const typename Output<Ch>::String& text, const FieldFormat& field)
{
    const int padding = field.width - static_cast<int>(text.size());
    if (padding <= 0) {
        out += text;
        return;
    }
    if (HasFlag(field, '-')) {
        out += text;
        out.append(static_cast<size_t>(padding), Ch(' '));
    } else {
        out.append(static_cast<size_t>(padding), HasFlag(field, '0') ? Ch('0') : Ch(' '));
        out += text;
    }
}

template <class Ch>
typename Output<Ch>::String TextArgument(const FieldFormat& field, va_list& args)
{
    using Out = Output<Ch>;
    // A size prefix decides first; without one the output width does. In 8-bit output %S is wide
    // but %hS is not.
    const bool wide = field.size == 'l' || (field.size != 'h' && Out::PlainIsWide(field.conversion));
    // The precision limits units of the argument before conversion, so a wide string may yield
    // more bytes than that in 8-bit output.
    const int limit = field.precision >= 0 ? field.precision : INT32_MAX;
    if (field.conversion == 's' || field.conversion == 'S') {
        if (wide) {
            const WCHAR* s = va_arg(args, const WCHAR*);
            if (!s)
                return Out::FromAscii(std::string("(null)").substr(0, static_cast<size_t>(std::min(limit, 6))));
            return Out::FromWide(s, UnitLenWithin(s, limit));
        }
        const char* s = va_arg(args, const char*);
        if (!s)
            return Out::FromAscii(std::string("(null)").substr(0, static_cast<size_t>(std::min(limit, 6))));
        return Out::FromNarrow(s, UnitLenWithin(s, limit));
    }
    // One character.
    if (wide) {
        // A character argument arrives as int. A zero one still adds a unit to the output, so the
        // result can hold zeros within its length.
        const WCHAR ch = static_cast<WCHAR>(va_arg(args, int));
        return Out::FromWide(&ch, 1);
    }
    const char ch = static_cast<char>(va_arg(args, int));
    return Out::FromNarrow(&ch, 1);
}

template <class Ch>
void Format(typename Output<Ch>::String& out, const Ch* format, va_list argList)
{
    using Out = Output<Ch>;
    va_list args;
    // ParseFieldFormat and TextArgument advance the list by reference. A local copy gives them a
    // real va_list even where a va_list parameter decays to a pointer, and leaves the caller's
    // list alone.
    va_copy(args, argList);
    out.clear();
    const Ch* f = format;
    while (*f) {
        if (*f != '%') {
            const int step = Out::LiteralStep(f);
            out.append(f, static_cast<size_t>(step));
            f += step;
            continue;
        }
        ++f;
        if (*f == '%') {
            out += Ch('%');
            ++f;
            continue;
        }
        FieldFormat field;
        f = ParseFieldFormat(f, field, args);
        switch (field.conversion) {
        case 's':
        case 'S':
        case 'c':
        case 'C':
            AppendPadded<Ch>(out, TextArgument<Ch>(field, args), field);
            break;
        case 'n':
            if (field.size == 'h')
                *va_arg(args, short*) = static_cast<short>(out.size());
            else
                *va_arg(args, int*) = static_cast<int>(out.size());
            break;
        // The format ended inside a field: "50%" prints "50".
        case 0:
            break;
        default:
            // snprintf has already applied the width, so numbers skip AppendPadded. An unknown
            // letter loses its '%', flags and width: "%5y" prints "y".
            if (IsNumberConversion(field.conversion))
                out += Out::FromAscii(FormatNumber(field, args));
            else
                out += static_cast<Ch>(field.conversion); // not a conversion: kept as text
            break;
        }
    }
    va_end(args);
}

} // namespace

void FormatWide(std::u16string& out, const WCHAR* format, va_list args)
{
    Format<WCHAR>(out, format, args);
}

void FormatNarrow(std::string& out, const char* format, va_list args)
{
    Format<char>(out, format, args);
}

} // namespace textcore
