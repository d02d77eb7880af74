/*
 * Reads a printf-style insert specification and formats one argument by it, as char or char16_t
 * text. ParseInsertFormat comes first: its `kind` tells the caller what sort of argument to fetch,
 * and `valid` whether the specification was understood. FormatOneInsert does not look at `valid`,
 * so the caller has to. Strings and characters are converted to the caller's character type and
 * padded here, while numbers go through snprintf with a rebuilt format.
 */
#include "format_insert.h"

#include "text_utf.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace winbase {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leaves `i` on the first character that is not a digit; without digits the result is 0.
int ReadNumber(std::string_view format, size_t& i)
{
    int n = 0;
    while (i < format.size() && IsDigit(format[i]))
        n = n * 10 + (format[i++] - '0');
    return n;
}

bool ReadSize(std::string_view format, size_t& i, InsertFormat& out)
{
    auto rest = format.substr(i);
    // Longer prefixes are tested before the shorter ones they begin with. If "I" came first,
    // "I64d" would leave "64d" behind and be rejected.
    if (rest.starts_with("I64") || rest.starts_with("ll")) {
        out.size = InsertFormat::Size::Int64;
        i += rest.starts_with("I64") ? 3 : 2;
    } else if (rest.starts_with("I32")) {
        out.size = InsertFormat::Size::Long;
        i += 3;
    } else if (rest.starts_with("I")) {
        out.size = InsertFormat::Size::Int64; // pointer-sized on this platform
        i += 1;
    } else if (rest.starts_with("h")) {
        out.size = InsertFormat::Size::Short;
        out.narrowText = true;
        i += 1;
    } else if (rest.starts_with("l") || rest.starts_with("w")) {
        out.size = InsertFormat::Size::Long; // long is 32 bits on the original platform
        out.wideText = true;
        i += 1;
    }
    return true;
}

// Copies each char into one unit, which is right only for ASCII such as digits and signs.
template <class Char>
std::basic_string<Char> Widen(const std::string& ascii)
{
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// Text of a string argument in the caller's character type.
template <class Char>
std::basic_string<Char> StringArgument(const InsertFormat& format, ULONGLONG value);

template <>
std::string StringArgument<char>(const InsertFormat& format, ULONGLONG value)
{
    // In char output "s" is narrow and "S" wide, unless a prefix decides: "ls" and "ws" are wide,
    // "hS" is narrow.
    const bool wide = format.wideText || (format.conversion == 'S' && !format.narrowText);
    const void* p = reinterpret_cast<const void*>(static_cast<ULONG_PTR>(value));
    if (!p)
        return "(null)";
    // The pointer must lead to null-terminated text, since the precision is applied by Pad after
    // the whole string has been copied.
    return wide ? WideToAnsi(static_cast<const char16_t*>(p)) : std::string(static_cast<const char*>(p));
}

template <>
std::u16string StringArgument<char16_t>(const InsertFormat& format, ULONGLONG value)
{
    // The mirror image of the char version: here plain "s" means wide text and "S" narrow text.
    const bool narrow = format.narrowText || (format.conversion == 'S' && !format.wideText);
    const void* p = reinterpret_cast<const void*>(static_cast<ULONG_PTR>(value));
    if (!p)
        return u"(null)";
    return narrow ? AnsiToWide(static_cast<const char*>(p)) : std::u16string(static_cast<const char16_t*>(p));
}

template <class Char>
std::basic_string<Char> CharArgument(const InsertFormat& format, ULONGLONG value);

template <>
std::string CharArgument<char>(const InsertFormat& format, ULONGLONG value)
{
    // The same rule as for strings, with "C" as the conversion that swaps the width.
    const bool wide = format.wideText || (format.conversion == 'C' && !format.narrowText);
    if (wide)
        return WideToAnsi(std::u16string(1, static_cast<char16_t>(value)));
    return std::string(1, static_cast<char>(value));
}

template <>
std::u16string CharArgument<char16_t>(const InsertFormat& format, ULONGLONG value)
{
    const bool narrow = format.narrowText || (format.conversion == 'C' && !format.wideText);
    if (narrow)
        return AnsiToWide(std::string(1, static_cast<char>(value)));
    return std::u16string(1, static_cast<char16_t>(value));
}

// Width and precision: absent when std::nullopt. A negative width (from an
// argument) left-justifies; a negative precision counts as absent.
template <class Char>
std::basic_string<Char> Pad(std::basic_string<Char> text, const InsertFormat& format, std::optional<int> widthArg,
                            std::optional<int> precision)
{
    // Precision cuts before the width is filled: "abcdef" with width 5 and precision 3 becomes two
    // spaces and "abc". Both count units of Char, not characters.
    if (precision && *precision >= 0 && text.size() > static_cast<size_t>(*precision))
        text.resize(static_cast<size_t>(*precision));
    bool left = format.flags.find('-') != std::string::npos;
    int width = widthArg.value_or(0);
    if (width < 0) {
        left = true;
        width = -width;
    }
    if (text.size() >= static_cast<size_t>(width))
        return text;
    const size_t fill = static_cast<size_t>(width) - text.size();
    // Left-justified text is filled with spaces even when the "0" flag is set.
    if (left)
        return text + std::basic_string<Char>(fill, Char(' '));
    // Zero padding applies to text too in the original run time.
    const Char padChar = format.flags.find('0') != std::string::npos ? Char('0') : Char(' ');
    return std::basic_string<Char>(fill, padChar) + text;
}

// Narrows the value to the size the specification names, then prints it through a rebuilt format
// that always uses "ll", so one snprintf call serves each signedness. Flag "0", width 8 and
// conversion "X" give "%08llX", which prints 0x1FF as 000001FF.
std::string FormatNumber(const InsertFormat& format, std::optional<int> widthArg, std::optional<int> precision,
                         ULONGLONG value)
{
    std::string printfFormat = "%" + format.flags;
    int width = widthArg.value_or(0);
    if (width < 0) {
        // The sign of the width becomes a flag and must stand before the digits: -6 gives
        // "%-6lld".
        printfFormat += '-';
        width = -width;
    }
    // A width of 0 is left out, because printf would read the digit as the zero-padding flag.
    if (width > 0)
        printfFormat += std::to_string(width);
    if (precision && *precision >= 0)
        printfFormat += "." + std::to_string(*precision);
    printfFormat += "ll";
    // "i" and "d" print alike, so the signed branch below has to test for only one of them.
    const char conversion = format.conversion == 'i' ? 'd' : format.conversion;
    printfFormat += conversion;

    char buffer[128];
    if (conversion == 'd') {
        long long n;
        switch (format.size) {
        case InsertFormat::Size::Int64:
            n = static_cast<long long>(value);
            break;
        case InsertFormat::Size::Short:
            n = static_cast<short>(value);
            break;
        default:
            // Drops the upper half and takes the sign from bit 31: 0xFFFFFFFF prints as -1.
            n = static_cast<int>(static_cast<uint32_t>(value));
            break;
        }
        std::snprintf(buffer, sizeof buffer, printfFormat.c_str(), n);
    } else {
        unsigned long long n;
        switch (format.size) {
        case InsertFormat::Size::Int64:
            n = value;
            break;
        case InsertFormat::Size::Short:
            n = static_cast<unsigned short>(value);
            break;
        default:
            // Without this cut, a sign-extended 32-bit -1 would print as FFFFFFFFFFFFFFFF instead
            // of FFFFFFFF under "X".
            n = static_cast<uint32_t>(value);
            break;
        }
        std::snprintf(buffer, sizeof buffer, printfFormat.c_str(), n);
    }
    return buffer;
}

} // namespace

InsertFormat ParseInsertFormat(std::string_view format)
{
    InsertFormat out;
    size_t i = 0;
    // strchr also finds the terminating null of its list, so a null in the format has to be ruled
    // out first.
    while (i < format.size() && format[i] != '\0' && std::strchr("-+ #0", format[i]))
        out.flags += format[i++];
    if (i < format.size() && format[i] == '*') {
        out.widthFromArgument = true;
        ++i;
    } else {
        // Without digits the width keeps its initial value, which lets FormatOneInsert tell an
        // absent width from a given one.
        if (i < format.size() && IsDigit(format[i]))
            out.width = ReadNumber(format, i);
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (i < format.size() && format[i] == '*') {
            out.precisionFromArgument = true;
            ++i;
        } else {
            // A "." with no digits after it means precision 0, which cuts a string to nothing.
            out.precision = ReadNumber(format, i);
        }
    }
    ReadSize(format, i, out);
    // Exactly one character, the conversion, must remain. An empty specification or trailing text
    // such as "dx" returns before `valid` is set.
    if (i + 1 != format.size())
        return out;
    out.conversion = format[i];
    switch (out.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        // Short and Long values are both fetched as Int; FormatNumber narrows them later.
        out.kind = out.size == InsertFormat::Size::Int64 ? ArgumentKind::Int64 : ArgumentKind::Int;
        break;
    case 'c':
    case 'C':
        out.kind = ArgumentKind::Int;
        break;
    case 's':
    case 'S':
    case 'p':
        out.kind = ArgumentKind::Pointer;
        break;
    default:
        return out;
    }
    out.valid = true;
    return out;
}

template <class Char>
std::basic_string<Char> FormatOneInsert(const InsertFormat& format, const InsertValues& values)
{
    // A width from the argument may be negative and is passed on as it is; Pad and FormatNumber
    // turn it into left justification.
    std::optional<int> width;
    if (format.widthFromArgument)
        width = values.width;
    else if (format.width >= 0)
        width = format.width;
    std::optional<int> precision;
    if (format.precisionFromArgument)
        precision = values.precision;
    else if (format.precision >= 0)
        precision = format.precision;
    switch (format.conversion) {
    case 's':
    case 'S':
        return Pad(StringArgument<Char>(format, values.value), format, width, precision);
    case 'c':
    case 'C':
        // The precision is withheld, as Pad would otherwise cut the character away at precision 0.
        return Pad(CharArgument<Char>(format, values.value), format, width, std::nullopt);
    case 'p': {
        // Pointers print as 16 upper-case hex digits, as in the original run time.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(values.value));
        return Pad(Widen<Char>(buffer), format, width, std::nullopt);
    }
    default:
        return Widen<Char>(FormatNumber(format, width, precision, values.value));
    }
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here. A further character type would also need its own StringArgument and CharArgument.
template std::string FormatOneInsert<char>(const InsertFormat&, const InsertValues&);
template std::u16string FormatOneInsert<char16_t>(const InsertFormat&, const InsertValues&);

} // namespace winbase
