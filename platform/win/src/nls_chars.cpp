// The user-interface character calls: case of one character or a buffer,
// character classes, and stepping through 8-bit text by characters.
#include "codepage_codec.h"
#include "nls_chartype.h"
#include "win/codepage.h"
#include "win/nls.h"

#include <cstring>

using namespace winnls;

namespace {

// The Char calls take either a string or a character held in the pointer itself, as 0x41 for "A";
// values below 0x10000 are read as characters. Null passes this test too, so callers rule it out
// first.
bool IsSingleCharacter(const void* p)
{
    return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}

WCHAR MapUnit(WCHAR unit, bool upper)
{
    MapCase(std::u16string_view(&unit, 1), &unit, upper);
    return unit;
}

// Null when the catalog has no such code page; every caller has a fallback for that.
const wincp::CodePageRow* RowOf(UINT codePage)
{
    return wincp::FindCodePage(wincp::ResolveCodePage(codePage));
}

// Looks at no more than 8 bytes and stops at the terminator, so a step neither measures the whole
// string nor reads past its end.
size_t CharLengthAt(const wincp::CodePageRow& row, const char* p)
{
    return wincp::CharLength(row, std::string_view(p, strnlen(p, 8)));
}

// Maps each character of 8-bit text in place; a character whose mapping
// would change its length in bytes stays as it is.
void MapBytes(char* text, size_t length, bool upper)
{
    const wincp::CodePageRow* row = RowOf(CP_ACP);
    if (!row)
        return;
    // Strict decoding makes an invalid sequence fail, so its bytes stay in the text instead of
    // becoming a replacement character.
    wincp::DecodeOptions strict;
    strict.failOnInvalid = true;
    for (size_t i = 0; i < length;) {
        const std::string_view rest(text + i, length - i);
        const size_t charLength = wincp::CharLength(*row, rest);
        char16_t units[4];
        wincp::WideOut wide(units, 4);
        if (wincp::Decode(*row, rest.substr(0, charLength), wide, strict).status ==
            wincp::Status::Done) {
            MapCase(std::u16string_view(units, wide.Count()), units, upper);
            char bytes[8];
            wincp::ByteOut out(bytes, sizeof bytes);
            bool usedDefault = false;
            wincp::EncodeOptions options;
            options.usedDefault = &usedDefault;
            // The new bytes are taken only if they fit exactly over the old ones and no default
            // character stood in for a letter the code page lacks. In UTF-8, U+0131 takes two
            // bytes but its capital "I" takes one, so it stays.
            if (wincp::Encode(*row, std::u16string_view(units, wide.Count()), out, options)
                        .status == wincp::Status::Done &&
                !usedDefault && out.Count() == charLength)
                std::memcpy(text + i, bytes, charLength);
        }
        // Advances by the length of the source character, mapped or not. The loop relies on
        // CharLength being at least 1 for a nonempty rest.
        i += charLength;
    }
}

// The class of one byte read as a character of the ANSI code page; 0 for a
// byte that is no character on its own.
WORD ByteType1(CHAR ch)
{
    const wincp::CodePageRow* row = RowOf(CP_ACP);
    if (!row)
        return 0;
    wincp::DecodeOptions strict;
    strict.failOnInvalid = true;
    char16_t unit;
    wincp::WideOut out(&unit, 1);
    // A lead byte without its trail byte ends here. The count check also keeps unit from being
    // read when nothing was written to it.
    if (wincp::Decode(*row, std::string_view(&ch, 1), out, strict).status != wincp::Status::Done ||
        out.Count() != 1)
        return 0;
    return CharType1(unit);
}

LPWSTR MapWide(LPWSTR text, bool upper)
{
    if (!text)
        return nullptr;
    // A character passed in the pointer is returned the same way, and no memory is touched.
    if (IsSingleCharacter(text))
        return reinterpret_cast<LPWSTR>(
            static_cast<ULONG_PTR>(MapUnit(static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(text)), upper)));
    size_t length = 0;
    while (text[length])
        ++length;
    MapCase(std::u16string_view(text, length), text, upper);
    return text;
}

LPSTR MapAnsi(LPSTR text, bool upper)
{
    if (!text)
        return nullptr;
    if (IsSingleCharacter(text)) {
        char byte = static_cast<char>(reinterpret_cast<ULONG_PTR>(text) & 0xFF);
        MapBytes(&byte, 1, upper);
        // The cast to BYTE prevents sign extension: 0xE9 must come back as 0xE9, not with all the
        // higher bits set.
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<BYTE>(byte)));
    }
    MapBytes(text, std::strlen(text), upper);
    return text;
}

} // namespace

LPWSTR CharLowerW(LPWSTR lpsz)
{
    return MapWide(lpsz, false);
}

LPWSTR CharUpperW(LPWSTR lpsz)
{
    return MapWide(lpsz, true);
}

// The length alone bounds the work, so zeros inside the buffer do not stop it and no terminator is
// needed. Mapping in place is possible because MapCase keeps the number of units.
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapCase(std::u16string_view(lpsz, cchLength), lpsz, false);
    return cchLength;
}

DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapCase(std::u16string_view(lpsz, cchLength), lpsz, true);
    return cchLength;
}

LPSTR CharLowerA(LPSTR lpsz)
{
    return MapAnsi(lpsz, false);
}

LPSTR CharUpperA(LPSTR lpsz)
{
    return MapAnsi(lpsz, true);
}

// The length counts bytes, not characters. MapBytes never changes the length of a character, so
// the text behind it does not move.
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapBytes(lpsz, cchLength, false);
    return cchLength;
}

DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapBytes(lpsz, cchLength, true);
    return cchLength;
}

BOOL IsCharAlphaW(WCHAR ch)
{
    return (CharType1(ch) & C1_ALPHA) ? TRUE : FALSE;
}

BOOL IsCharAlphaNumericW(WCHAR ch)
{
    return (CharType1(ch) & (C1_ALPHA | C1_DIGIT)) ? TRUE : FALSE;
}

BOOL IsCharUpperW(WCHAR ch)
{
    return (CharType1(ch) & C1_UPPER) ? TRUE : FALSE;
}

BOOL IsCharLowerW(WCHAR ch)
{
    return (CharType1(ch) & C1_LOWER) ? TRUE : FALSE;
}

// A byte that is only part of a multibyte character has no class, so the answer is FALSE.
BOOL IsCharAlphaA(CHAR ch)
{
    return (ByteType1(ch) & C1_ALPHA) ? TRUE : FALSE;
}

BOOL IsCharAlphaNumericA(CHAR ch)
{
    return (ByteType1(ch) & (C1_ALPHA | C1_DIGIT)) ? TRUE : FALSE;
}

LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags)
{
    // Stays on the terminator, so a loop of repeated calls cannot run past the end of the string.
    if (!lpCurrentChar || !*lpCurrentChar)
        return const_cast<LPSTR>(lpCurrentChar);
    const wincp::CodePageRow* row = RowOf(CodePage);
    // An unknown code page is stepped through byte by byte.
    const size_t step = row ? CharLengthAt(*row, lpCurrentChar) : 1;
    return const_cast<LPSTR>(lpCurrentChar + step);
}

// Seen from behind, a byte may be a trail byte or a character of its own, so the walk starts at
// lpStart, which must be a character boundary. In Shift-JIS, with 0x83 0x41 before the current
// position, the step of 2 from the start reaches it and the start is returned.
LPSTR CharPrevExA(WORD CodePage, LPCSTR lpStart, LPCSTR lpCurrentChar, DWORD dwFlags)
{
    if (!lpStart || !lpCurrentChar || lpCurrentChar <= lpStart)
        return const_cast<LPSTR>(lpStart);
    const wincp::CodePageRow* row = RowOf(CodePage);
    LPCSTR p = lpStart;
    for (;;) {
        // A zero byte before the current position counts as one character, so the walk still moves
        // on.
        const size_t step = row && *p ? CharLengthAt(*row, p) : 1;
        if (p + step >= lpCurrentChar)
            return const_cast<LPSTR>(p);
        p += step;
    }
}

LPSTR CharNextA(LPCSTR lpsz)
{
    return CharNextExA(CP_ACP, lpsz, 0);
}

LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent)
{
    return CharPrevExA(CP_ACP, lpszStart, lpszCurrent, 0);
}
