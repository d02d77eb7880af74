/*
 * Converts between the client's BSTRs and 8-bit strings, with one length helper that lets both
 * inward conversions treat null pointers, null BSTRs and empty strings alike.
 */
#include "object/tmbstr.h"

#include "textcore/zefconv.h"
#include "win/codepage.h"
#include "engine/tmengine.h"

namespace {

UINT WideLength(const BSTR* pbstr)
{
    return pbstr != NULL && *pbstr != NULL ? SysStringLen(*pbstr) : 0;
}

} // namespace

CString TMAnsiFromBSTR(const BSTR* pbstr)
{
    const int length = static_cast<int>(WideLength(pbstr));
    if (length == 0)
        return CString();
    // The first call only measures: the byte count can exceed the character count in a multibyte
    // code page.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, *pbstr, length, NULL, 0, NULL, NULL);
    CString text;
    if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, 0, *pbstr, length, text.GetBuffer(bytes), bytes, NULL, NULL);
        text.ReleaseBuffer(bytes);
    }
    return text;
}

CString TMLangCodeFromBSTR(const BSTR* pbstr)
{
    const int length = static_cast<int>(WideLength(pbstr));
    if (length == 0)
        return CString();
    // The terminator must fit too: a code of 10 characters does not.
    char code[kTMLangCodeSize] = "";
    // Passing length + 1 converts the terminator as well, so nine single-byte characters exactly
    // fill the ten bytes.
    const int bytes = zefWideCharToMultiByte(1252, 0, *pbstr, length + 1, code, sizeof code, NULL, NULL);
    return bytes > 0 ? CString(code) : CString();
}

BSTR TMBSTRFromAnsi(LPCSTR lpszText)
{
    return CString(lpszText != NULL ? lpszText : "").AllocSysString();
}
