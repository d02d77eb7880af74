// FormatMessageA/W: message text from a string or from the system's table,
// numbered inserts with printf-style formats, escapes and wrapping.
#include "win/message.h"

#include "win/system.h"

#include "format_insert.h"
#include "system_messages.h"
#include "text_utf.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using winbase::ArgumentKind;
using winbase::InsertFormat;

// Turns a message definition, taken from the caller's string or the system table, into finished
// text. FormatMessageA and FormatMessageW both enter FormatMessageT, where ParseMessage splits the
// definition into pieces, Arguments loads the values they need and FormatInsert renders each
// insert. The rendered runs are wrapped or simply joined, then copied to the caller's buffer or a
// new LocalAlloc block. Parsing has to finish before a value is read, because a va_list can be
// walked only in order and with each argument's type known.
struct Insert {
    size_t number = 0; // 1..99; 0 for a piece of text
    InsertFormat format;
};

// A run of literal text, an insert or a hard line break (%n).
template <class Char>
struct Piece {
    std::basic_string<Char> text;
    Insert insert;
    // Set only for %n, so that Wrap restarts its line count there; %r does not set it.
    bool hardBreak = false;
};

template <class Char>
struct ParsedMessage {
    std::vector<Piece<Char>> pieces;
};

// "!format!" after an insert number; !s! when there is none.
template <class Char>
bool ParseInsertFormat(const Char*& p, InsertFormat& format)
{
    // Without a format p does not move. An exclamation mark straight after the number always opens
    // a format, so a literal one is written as "%1%!".
    if (*p != '!') {
        format = winbase::ParseInsertFormat("s");
        return true;
    }
    const Char* start = ++p;
    while (*p && *p != '!')
        ++p;
    if (*p != '!')
        return false;
    std::string text;
    for (const Char* q = start; q != p; ++q) {
        // Checked before the narrowing below, which would turn U+0164 into 'd'. The unsigned cast
        // matters for char, where bytes from 0x80 up can be negative and would pass the
        // comparison.
        if (static_cast<std::make_unsigned_t<Char>>(*q) >= 0x80)
            return false;
        text.push_back(static_cast<char>(*q));
    }
    ++p;
    format = winbase::ParseInsertFormat(text);
    return format.valid;
}

// Splits the definition into text and inserts. With ignoreInserts the insert
// sequences stay in the text as written. With ignoreRegularBreaks (wrapping
// requested) the definition's own line breaks become blanks.
template <class Char>
bool ParseMessage(const Char* p, bool ignoreInserts, bool ignoreRegularBreaks, ParsedMessage<Char>& out)
{
    using String = std::basic_string<Char>;
    String text;
    auto flushText = [&] {
        if (!text.empty()) {
            out.pieces.push_back(Piece<Char>{std::move(text), Insert{}, false});
            text.clear();
        }
    };
    while (*p) {
        if (ignoreRegularBreaks && (*p == '\r' || *p == '\n')) {
            // A CR LF pair gives one blank, not two.
            p += (*p == '\r' && p[1] == '\n') ? 2 : 1;
            text.push_back(Char(' '));
            continue;
        }
        if (*p != '%') {
            text.push_back(*p++);
            continue;
        }
        const Char* escape = p++;
        const Char c = *p;
        if (c == 0)
            break;
        if (c == '0') // end of the message, without a line break
            break;
        if (c >= '1' && c <= '9') {
            size_t number = static_cast<size_t>(c - '0');
            ++p;
            // At most two digits belong to the number: "%123" is insert 12 followed by the text
            // "3".
            if (*p >= '0' && *p <= '9')
                number = number * 10 + static_cast<size_t>(*p++ - '0');
            Insert insert;
            insert.number = number;
            // The format is parsed even when inserts are ignored: p has to get past it, and a
            // malformed one still fails the call.
            if (!ParseInsertFormat(p, insert.format))
                return false;
            if (ignoreInserts) {
                text.append(escape, p);
                continue;
            }
            flushText();
            out.pieces.push_back(Piece<Char>{String(), insert, false});
            continue;
        }
        ++p;
        switch (c) {
        case 'n':
            // Pending text goes out first, so the pieces keep the order of the definition.
            flushText();
            out.pieces.push_back(Piece<Char>{String{Char('\r'), Char('\n')}, Insert{}, true});
            break;
        case 'r':
            text.push_back(Char('\r'));
            break;
        case 't':
            text.push_back(Char('\t'));
            break;
        default: // %% %. %! "% " and any other character stand for themselves
            text.push_back(c);
            break;
        }
    }
    flushText();
    return true;
}

// Values of the inserts by insert number (index 0 unused).
class Arguments {
public:
    Arguments(va_list* args, bool isArray) : m_args(args), m_isArray(isArray) {}

    // Takes every argument up to the highest number used. A va_list is read in
    // order, so the kind of each insert decides how its argument is taken;
    // numbers no insert uses are taken as pointer-sized.
    template <class Char>
    bool Load(const ParsedMessage<Char>& message)
    {
        // Slot 0 is a filler, so a size of 1 after the loop means that no insert was found.
        std::vector<ArgumentKind> kinds(1, ArgumentKind::Pointer);
        auto note = [&](size_t number, ArgumentKind kind) {
            if (kinds.size() <= number)
                kinds.resize(number + 1, ArgumentKind::Pointer);
            kinds[number] = kind;
        };
        for (const auto& piece : message.pieces) {
            if (piece.insert.number == 0)
                continue;
            const InsertFormat& format = piece.insert.format;
            size_t number = piece.insert.number;
            // Width and precision come before the value: "%1!*.*s!" notes 1 and 2 as Int and 3 as
            // the string pointer. FormatInsert must count in the same order.
            if (format.widthFromArgument)
                note(number++, ArgumentKind::Int);
            if (format.precisionFromArgument)
                note(number++, ArgumentKind::Int);
            note(number, format.kind);
        }
        // A message without inserts never touches the arguments, so null args are accepted here.
        // That includes the case where inserts are ignored.
        if (kinds.size() == 1)
            return true;
        if (!m_args)
            return false;
        m_values.assign(kinds.size(), 0);
        if (m_isArray) {
            // Array slots are all pointer-sized, so the kinds matter only for a va_list. Insert 1
            // is array[0].
            const auto* array = reinterpret_cast<const DWORD_PTR*>(m_args);
            for (size_t i = 1; i < kinds.size(); ++i)
                m_values[i] = array[i - 1];
            return true;
        }
        va_list ap;
        // Reading from a copy leaves the caller's va_list where it was.
        va_copy(ap, *m_args);
        for (size_t i = 1; i < kinds.size(); ++i) {
            switch (kinds[i]) {
            case ArgumentKind::Int:
                // Sign-extends, so that an int of -1 is still -1 when read back as a signed 64-bit
                // value.
                m_values[i] = static_cast<ULONGLONG>(static_cast<LONGLONG>(va_arg(ap, int)));
                break;
            case ArgumentKind::Int64:
                m_values[i] = va_arg(ap, ULONGLONG);
                break;
            case ArgumentKind::Pointer:
                m_values[i] = reinterpret_cast<ULONG_PTR>(va_arg(ap, void*));
                break;
            }
        }
        va_end(ap);
        return true;
    }

    ULONGLONG Value(size_t number) const { return number < m_values.size() ? m_values[number] : 0; }

private:
    va_list* m_args;
    bool m_isArray;
    std::vector<ULONGLONG> m_values;
};

template <class Char>
std::basic_string<Char> FormatInsert(const Insert& insert, const Arguments& args)
{
    // Walks the numbers as Load did. A width or precision that does not come from an argument
    // stays -1 in values.
    size_t number = insert.number;
    winbase::InsertValues values;
    if (insert.format.widthFromArgument)
        values.width = static_cast<int>(args.Value(number++));
    if (insert.format.precisionFromArgument)
        values.precision = static_cast<int>(args.Value(number++));
    values.value = args.Value(number);
    return winbase::FormatOneInsert<Char>(insert.format, values);
}

// Fills lines up to width characters, breaking at blanks only: a word longer
// than a line stays whole. Hard breaks (%n) start a new line.
template <class Char>
std::basic_string<Char> Wrap(const std::vector<std::pair<std::basic_string<Char>, bool>>& runs, size_t width)
{
    using String = std::basic_string<Char>;
    // Runs up to a hard break are joined before they are split, so text touching an insert forms
    // one word with it: "(%1)" with the value abc is placed as "(abc)".
    String joined;
    String out;
    size_t lineLength = 0;
    auto placeWords = [&](const String& text) {
        size_t i = 0;
        while (i < text.size()) {
            size_t end = text.find(Char(' '), i);
            if (end == String::npos)
                end = text.size();
            const size_t wordLength = end - i;
            // With width 10, "hello big " has length 10; 5 more for "world" exceeds it, so the
            // trailing blank is removed and the word starts a new line. The test for a nonzero
            // length keeps an overlong word from putting an empty line before itself.
            if (lineLength > 0 && lineLength + wordLength > width) {
                while (!out.empty() && out.back() == Char(' '))
                    out.pop_back();
                out += String{Char('\r'), Char('\n')};
                lineLength = 0;
            }
            out.append(text, i, wordLength);
            lineLength += wordLength;
            if (end < text.size() && lineLength < width) {
                out.push_back(Char(' '));
                ++lineLength;
            }
            i = end + 1;
        }
    };
    for (const auto& [text, hard] : runs) {
        if (!hard) {
            joined += text;
            continue;
        }
        placeWords(joined);
        joined.clear();
        out += text;
        lineLength = 0;
    }
    placeWords(joined);
    return out;
}

// The table text is UTF-8: the char form returns those bytes as they are, the char16_t form
// converts them.
template <class Char>
std::basic_string<Char> SystemDefinition(const char* text);

template <>
std::string SystemDefinition<char>(const char* text)
{
    return text;
}

template <>
std::u16string SystemDefinition<char16_t>(const char* text)
{
    return winbase::Utf8ToUtf16(text);
}

template <class Char>
DWORD FormatMessageT(DWORD flags, LPCVOID source, DWORD messageId, Char* buffer, DWORD size, va_list* args)
{
    using String = std::basic_string<Char>;
    String definition;
    // The first source flag found decides, string before system before module. A missing system
    // message does not fall through to the module case.
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        if (!source) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        definition = static_cast<const Char*>(source);
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        const char* text = winbase::SystemMessageText(messageId);
        if (!text) {
            SetLastError(ERROR_MR_MID_NOT_FOUND);
            return 0;
        }
        definition = SystemDefinition<Char>(text);
    } else if (flags & FORMAT_MESSAGE_FROM_HMODULE) {
        // Modules here carry no message tables.
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    const DWORD width = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
    const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
    ParsedMessage<Char> message;
    if (!ParseMessage(definition.c_str(), ignoreInserts, width != 0, message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Arguments arguments(args, flags & FORMAT_MESSAGE_ARGUMENT_ARRAY);
    if (!arguments.Load(message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    std::vector<std::pair<String, bool>> runs;
    for (const auto& piece : message.pieces) {
        if (piece.insert.number != 0)
            runs.emplace_back(FormatInsert<Char>(piece.insert, arguments), false);
        else
            runs.emplace_back(piece.text, piece.hardBreak);
    }
    String result;
    // Widths below the mask value wrap. The mask itself still turned the definition's raw breaks
    // into blanks during parsing, but sets no line limit.
    if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK) {
        result = Wrap(runs, width);
    } else {
        for (const auto& run : runs)
            result += run.first;
    }

    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // With this flag buffer is really the address of a pointer that receives the block. The
        // caller then owns the block and frees it with LocalFree.
        if (!buffer) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Here size is a minimum in characters; the block grows to hold the text and its
        // terminator.
        const size_t units = std::max<size_t>(size, result.size() + 1);
        auto* block = static_cast<Char*>(LocalAlloc(LMEM_FIXED, units * sizeof(Char)));
        if (!block)
            return 0;
        std::copy(result.begin(), result.end(), block);
        block[result.size()] = 0;
        *reinterpret_cast<Char**>(buffer) = block;
        return static_cast<DWORD>(result.size());
    }
    // The terminator must fit too: five characters need a size of 6. Nothing is written on
    // failure, and the count returned on success leaves the terminator out.
    if (!buffer || result.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.begin(), result.end(), buffer);
    buffer[result.size()] = 0;
    return static_cast<DWORD>(result.size());
}

} // namespace

// The buffer size and the returned count are in bytes here, and in 16-bit units in the W form.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, va_list* Arguments)
{
    return FormatMessageT<char>(dwFlags, lpSource, dwMessageId, lpBuffer, nSize, Arguments);
}

DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list* Arguments)
{
    return FormatMessageT<char16_t>(dwFlags, lpSource, dwMessageId, lpBuffer, nSize, Arguments);
}
