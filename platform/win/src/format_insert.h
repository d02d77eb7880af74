// One insert of the message formatter: its printf-style format
// ("!d!", "!-10s!", "!*.*s!", "!I64u!" ...) and the formatting of one value.
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>

namespace winbase {

// How an argument is taken from a va_list.
enum class ArgumentKind { Int, Int64, Pointer };

struct InsertFormat {
    bool valid = false;
    std::string flags; // any of "-+ #0"
    int width = -1;
    int precision = -1;
    bool widthFromArgument = false;     // "*": the insert's own number holds it
    bool precisionFromArgument = false; // ".*": the next number holds it
    enum class Size { Default, Short, Long, Int64 } size = Size::Default;
    bool wideText = false;   // l or w prefix on s/c
    bool narrowText = false; // h prefix on s/c
    char conversion = 's';   // d i u x X o c C s S p
    ArgumentKind kind = ArgumentKind::Pointer;
};

// Parses the text between the two "!" marks. Floating-point conversions are
// not offered by the formatter and make the insert invalid.
InsertFormat ParseInsertFormat(std::string_view format);

struct InsertValues {
    int width = -1;
    int precision = -1;
    ULONGLONG value = 0;
};

// Formats one value for an A (Char = char) or W (Char = char16_t) caller. In
// the A form %s is 8-bit text and %S UTF-16; in the W form the reverse.
template <class Char>
std::basic_string<Char> FormatOneInsert(const InsertFormat& format, const InsertValues& values);

} // namespace winbase
