// GetStringType: character classes of UTF-16 text, and of 8-bit text in a
// locale's code page one WORD per byte.
#include "codepage_codec.h"
#include "nls_chartype.h"
#include "nls_locale.h"
#include "win/errors.h"
#include "win/nls.h"

#include <cstring>
#include <string>

using namespace winnls;

namespace {

// Exactly one class type per call; a combination of them is refused.
bool ValidInfoType(DWORD infoType)
{
    return infoType == CT_CTYPE1 || infoType == CT_CTYPE2 || infoType == CT_CTYPE3;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Anything other than the first two types falls through to CharType3, so callers run ValidInfoType
// first.
WORD ClassOf(DWORD infoType, char32_t c)
{
    return infoType == CT_CTYPE1 ? CharType1(c) : infoType == CT_CTYPE2 ? CharType2(c) : CharType3(c);
}

} // namespace

BOOL GetStringTypeW(DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType)
{
    if (!lpSrcStr || !lpCharType || cchSrc == 0 || cchSrc < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidInfoType(dwInfoType))
        return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminator is classified as well, so "ab" fills three WORDs. The output array
    // must have room for that extra one.
    const size_t length = cchSrc == -1 ? std::char_traits<char16_t>::length(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);
    ClassifyUnits(dwInfoType, std::u16string_view(lpSrcStr, length), lpCharType);
    return TRUE;
}

BOOL GetStringTypeExW(LCID Locale, DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc,
                      LPWORD lpCharType)
{
    // The classes of UTF-16 text do not depend on the locale, so Locale is neither used nor
    // checked.
    return GetStringTypeW(dwInfoType, lpSrcStr, cchSrc, lpCharType);
}

BOOL GetStringTypeExA(LCID Locale, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc,
                      LPWORD lpCharType)
{
    if (!lpSrcStr || !lpCharType || cchSrc == 0 || cchSrc < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidInfoType(dwInfoType))
        return Fail(ERROR_INVALID_FLAGS);
    const UINT codePage = TextCodePageOf(Locale);
    // Decoding needs a code page row, so a locale that yields no code page, or one without a row,
    // is reported as an invalid parameter.
    const wincp::CodePageRow* row =
        codePage ? wincp::FindCodePage(wincp::ResolveCodePage(codePage)) : nullptr;
    if (!row)
        return Fail(ERROR_INVALID_PARAMETER);

    const size_t length = cchSrc == -1 ? std::strlen(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);
    const std::string_view text(lpSrcStr, length);
    wincp::DecodeOptions strict;
    strict.failOnInvalid = true;
    for (size_t i = 0; i < length;) {
        const size_t charLength = wincp::CharLength(*row, text.substr(i));
        char16_t units[4];
        wincp::WideOut out(units, 4);
        // A character that does not decode keeps class 0. It does not make the call fail, and the
        // loop goes on behind it.
        WORD type = 0;
        if (wincp::Decode(*row, text.substr(i, charLength), out, strict).status ==
                wincp::Status::Done &&
            out.Count() > 0) {
            char32_t c = units[0];
            // A four-byte character can decode to a surrogate pair, which must be joined before it
            // is classified: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (out.Count() == 2 && wincp::IsHighSurrogate(units[0]) &&
                wincp::IsLowSurrogate(units[1]))
                c = 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00);
            type = ClassOf(dwInfoType, c);
        }
        // Each byte of a character gets that character's class, which keeps the output index equal
        // to the byte index.
        for (size_t k = 0; k < charLength; ++k)
            lpCharType[i + k] = type;
        i += charLength;
    }
    return TRUE;
}

BOOL GetStringTypeA(LCID Locale, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc,
                    LPWORD lpCharType)
{
    return GetStringTypeExA(Locale, dwInfoType, lpSrcStr, cchSrc, lpCharType);
}
