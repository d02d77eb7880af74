// The system's conversion calls over the code-page catalogue.
#include "win/codepage.h"

#include "codepage_codec.h"
#include "win/errors.h"

#include <unicode/unorm2.h>

#include <climits>
#include <cstring>
#include <string>

using namespace wincp;

namespace {

// Special values such as CP_ACP become a real number before the lookup. A row not marked for the
// system counts as unknown here, so 50220 gives null although the catalogue holds it.
const CodePageRow* SystemRow(UINT codePage)
{
    const CodePageRow* row = FindCodePage(ResolveCodePage(codePage));
    return row && row->system ? row : nullptr;
}

// The code pages that take no flags but the invalid-input one (or none at all).
bool TakesFewFlags(const CodePageRow& row)
{
    return row.road == Road::Utf8 || row.road == Road::Symbol || row.codePage == CP_UTF7;
}

bool DecodeFlagsAllowed(const CodePageRow& row, DWORD flags)
{
    // UTF-8 has to be tested before TakesFewFlags, which matches it too and would refuse
    // MB_ERR_INVALID_CHARS.
    if (row.road == Road::Utf8)
        return (flags & ~MB_ERR_INVALID_CHARS) == 0;
    if (TakesFewFlags(row))
        return flags == 0;
    if (flags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS))
        return false;
    return !((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE));
}

bool EncodeFlagsAllowed(const CodePageRow& row, DWORD flags)
{
    if (row.road == Road::Utf8)
        return (flags & ~WC_ERR_INVALID_CHARS) == 0;
    if (TakesFewFlags(row))
        return flags == 0;
    // WC_ERR_INVALID_CHARS is not in this set, so only UTF-8 can be asked to fail on bad input.
    return (flags & ~(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                      WC_NO_BEST_FIT_CHARS)) == 0;
}

// The result is 0, the API's failure value, so a caller can set the error and leave in one return
// statement.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// The count matters only for Status::Done, so failure paths may pass 0.
int Finish(const Outcome& outcome, size_t count)
{
    switch (outcome.status) {
    case Status::Invalid:
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    case Status::Full:
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    case Status::Done:
        break;
    }
    // The API returns an int, yet one UTF-16 unit can take three UTF-8 bytes: 1,000,000,000 such
    // units need 3,000,000,000 bytes, more than INT_MAX.
    if (count > INT_MAX)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<int>(count);
}

// Normalises UTF-16 text into dst (or measures it when capacity is 0);
// -1 when dst is too small, -2 on other failures.
int32_t Normalize(const UNormalizer2* (*instance)(UErrorCode*), std::u16string_view text,
                  char16_t* dst, int32_t capacity)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = instance(&status);
    if (U_FAILURE(status))
        return -2;
    const int32_t length = unorm2_normalize(normalizer, text.data(),
                                            static_cast<int32_t>(text.size()), dst, capacity,
                                            &status);
    // ICU reports an overflow even when it is only asked for the size, and returns the full length
    // needed. With capacity 0 that is the answer, with any other capacity an error.
    if (status == U_BUFFER_OVERFLOW_ERROR)
        return capacity == 0 ? length : -1;
    // An exact fit leaves no room for a terminator. ICU reports that as a warning, which U_FAILURE
    // does not count, so the length stands.
    return U_FAILURE(status) ? -2 : length;
}

// MB_COMPOSITE: the text converted as usual, then decomposed.
int DecodeComposite(const CodePageRow& row, std::string_view src, const DecodeOptions& options,
                    LPWSTR dst, int dstLen)
{
    // Normalising needs the whole text in UTF-16, so it is decoded twice: once without a buffer to
    // count the units, then into a string of that size.
    WideOut measure(nullptr, 0);
    Outcome outcome = Decode(row, src, measure, options);
    if (outcome.status != Status::Done)
        return Finish(outcome, 0);
    std::u16string wide(measure.Count(), u'\0');
    WideOut fill(wide.data(), wide.size());
    outcome = Decode(row, src, fill, options);
    if (outcome.status != Status::Done)
        return Finish(outcome, 0);
    // The caller's capacity applies to the decomposed text. Byte 0xE9 of code page 1252 decodes to
    // one unit but decomposes to two, e and U+0301: dstLen 0 returns 2, dstLen 1 fails as too
    // small.
    const int32_t length = Normalize(unorm2_getNFDInstance, wide, dst, dstLen);
    if (length == -1)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (length < 0)
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    return length;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr) ||
        (cchWideChar > 0 && static_cast<const void*>(lpMultiByteStr) == lpWideCharStr))
        return Fail(ERROR_INVALID_PARAMETER);
    const CodePageRow* row = SystemRow(CodePage);
    if (!row)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!DecodeFlagsAllowed(*row, dwFlags))
        return Fail(ERROR_INVALID_FLAGS);

    // A length of -1 means zero-terminated text, and the terminator is converted and counted too:
    // "abc" is 4 bytes long here.
    const size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::string_view src(lpMultiByteStr, length);
    DecodeOptions options;
    options.failOnInvalid = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
    if (dwFlags & MB_COMPOSITE)
        return DecodeComposite(*row, src, options, lpWideCharStr, cchWideChar);

    // With capacity 0 the caller's pointer is ignored, even if it is not null, and the call only
    // measures.
    WideOut out(cchWideChar ? lpWideCharStr : nullptr, static_cast<size_t>(cchWideChar));
    const Outcome outcome = Decode(*row, src, out, options);
    return Finish(outcome, out.Count());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar)
{
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr) ||
        (cbMultiByte > 0 && static_cast<const void*>(lpWideCharStr) == lpMultiByteStr))
        return Fail(ERROR_INVALID_PARAMETER);
    const CodePageRow* row = SystemRow(CodePage);
    if (!row)
        return Fail(ERROR_INVALID_PARAMETER);
    // Both can encode every character, so a default character has no place and even asking whether
    // one was used is an error.
    const bool unicode = row->road == Road::Utf8 || row->codePage == CP_UTF7;
    if (unicode && (lpDefaultChar || lpUsedDefaultChar))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!EncodeFlagsAllowed(*row, dwFlags))
        return Fail(ERROR_INVALID_FLAGS);

    const size_t length = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                            : static_cast<size_t>(cchWideChar);
    std::u16string_view src(lpWideCharStr, length);
    std::u16string composed;
    // Composing first lets a base letter and its accent reach a one-byte code: e and U+0301 become
    // U+00E9, which code page 1252 has as 0xE9.
    if (dwFlags & WC_COMPOSITECHECK) {
        const int32_t size = Normalize(unorm2_getNFCInstance, src, nullptr, 0);
        if (size < 0)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        composed.resize(static_cast<size_t>(size));
        Normalize(unorm2_getNFCInstance, src, composed.data(), size);
        // The view now points into composed, which is declared outside this block so that it lives
        // until Encode has run.
        src = composed;
    }

    bool usedDefault = false;
    EncodeOptions options;
    options.failOnInvalid = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
    options.usedDefault = &usedDefault;
    if (lpDefaultChar) {
        // One character: two bytes when the first is a lead byte of the code page.
        const bool twoBytes = IsLeadByte(*row, static_cast<uint8_t>(lpDefaultChar[0])) &&
                              lpDefaultChar[1] != '\0';
        // For code page 932, the bytes 0x81 0x40 count as one character, while "?!" gives only
        // "?".
        options.defaultChar = std::string_view(lpDefaultChar, twoBytes ? 2 : 1);
    }
    ByteOut out(cbMultiByte ? lpMultiByteStr : nullptr, static_cast<size_t>(cbMultiByte));
    const Outcome outcome = Encode(*row, src, out, options);
    // Stored before the outcome is looked at, so the caller's flag is set even when the conversion
    // fails.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return Finish(outcome, out.Count());
}

BOOL IsValidCodePage(UINT CodePage)
{
    // There is no ResolveCodePage here, so CP_ACP and the other special values are not valid code
    // pages.
    const CodePageRow* row = FindCodePage(CodePage);
    return row && row->system ? TRUE : FALSE;
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo)
{
    const CodePageRow* row = SystemRow(CodePage);
    if (!row || !lpCPInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The zeros also end the list of lead-byte pairs: code page 932 gives 0x81 0x9F 0xE0 0xFC,
    // then zeros.
    std::memset(lpCPInfo, 0, sizeof *lpCPInfo);
    lpCPInfo->MaxCharSize = row->maxCharSize;
    lpCPInfo->DefaultChar[0] = static_cast<BYTE>(DefaultCharOf(*row)[0]);
    size_t k = 0;
    for (const LeadRange& range : row->lead) {
        if (range.first == 0)
            break;
        lpCPInfo->LeadByte[k++] = range.first;
        lpCPInfo->LeadByte[k++] = range.last;
    }
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    const CodePageRow* row = SystemRow(CodePage);
    // FALSE also means "not a lead byte"; only this path sets the last error.
    if (!row) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return IsLeadByte(*row, TestChar) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar)
{
    return IsDBCSLeadByteEx(CP_ACP, TestChar);
}
