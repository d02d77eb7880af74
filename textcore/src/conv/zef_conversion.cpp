// Dispatch of the zef conversion functions: UTF-8 by the own codec, code
// pages the system rejects through MLang, everything else (0 included)
// through the system.
#include "textcore/zefconv.h"

#include "win/errors.h"

#include <vector>

namespace {

// Picks a road for the code page at each call and passes the conversion to the own codec, the
// system or the MLang converter. A page that none of them takes gives 0 with
// ERROR_INVALID_PARAMETER. The two CString helpers at the end build on this dispatch: they call
// once for the size and again for the data, with -1 as source length so that the terminator
// travels along.
enum class Road { OwnUtf8, System, MLang, None };

// The order matters: UTF-8 is caught before the system is asked, and MLang comes last, so its
// objects are not created for a page the system handles.
Road ChooseRoad(UINT codePage)
{
    if (codePage == CP_UTF8)
        return Road::OwnUtf8;
    if (codePage == 0 || IsValidCodePage(codePage))
        return Road::System;
    return g_zefMlangConv.zefIsValidCodePage(codePage) ? Road::MLang : Road::None;
}

} // namespace

BOOL zefIsValidCodePage(UINT codePage)
{
    if (codePage == 0 || codePage == CP_UTF8 || IsValidCodePage(codePage))
        return TRUE;
    return g_zefMlangConv.zefIsValidCodePage(codePage);
}

int zefMultiByteToWideChar(UINT codePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                           WCHAR* lpWideCharStr, int cchWideChar)
{
    switch (ChooseRoad(codePage)) {
    case Road::OwnUtf8:
        return Utf8Decode(dwFlags, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar);
    case Road::System:
        return MultiByteToWideChar(codePage, dwFlags, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar);
    case Road::MLang:
        return g_zefMlangConv.zefMultiByteToWideChar(codePage, dwFlags, lpMultiByteStr, cbMultiByte,
                                                     lpWideCharStr, cchWideChar);
    case Road::None:
        break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

int zefWideCharToMultiByte(UINT codePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar,
                           char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                           BOOL* lpUsedDefaultChar)
{
    switch (ChooseRoad(codePage)) {
    case Road::OwnUtf8:
        // The own encoder takes no flags or default character, and lpUsedDefaultChar stays
        // untouched on this road.
        return Utf8Encode(lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte);
    case Road::System:
        return WideCharToMultiByte(codePage, dwFlags, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte,
                                   lpDefaultChar, lpUsedDefaultChar);
    case Road::MLang:
        return g_zefMlangConv.zefWideCharToMultiByte(codePage, dwFlags, lpWideCharStr, cchWideChar,
                                                     lpMultiByteStr, cbMultiByte, lpDefaultChar,
                                                     lpUsedDefaultChar);
    case Road::None:
        break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

CString ConvertCP(UINT fromCodePage, UINT toCodePage, CString text)
{
    if (fromCodePage == toCodePage || text.IsEmpty())
        return text;
    // The count includes the terminator: a two-byte "é" in UTF-8 gives nUnits 2, and then nBytes 2
    // for code page 1252.
    const int nUnits = zefMultiByteToWideChar(fromCodePage, 0, text, -1, NULL, 0);
    if (nUnits == 0)
        return CString();
    std::vector<WCHAR> units(static_cast<size_t>(nUnits));
    if (zefMultiByteToWideChar(fromCodePage, 0, text, -1, units.data(), nUnits) == 0)
        return CString();
    const int nBytes = zefWideCharToMultiByte(toCodePage, 0, units.data(), -1, NULL, 0, NULL, NULL);
    if (nBytes == 0)
        return CString();
    CString result;
    char* buffer = result.GetBuffer(nBytes);
    const int nWritten = zefWideCharToMultiByte(toCodePage, 0, units.data(), -1, buffer, nBytes, NULL, NULL);
    // -1 makes the string measure itself up to the terminator just written; 0 makes it empty when
    // the second pass failed.
    result.ReleaseBuffer(nWritten == 0 ? 0 : -1);
    return result;
}

CString WCHARtoMultiByte(UINT codePage, WCHAR ch)
{
    // The added zero lets -1 mark the end. U+20AC in UTF-8 needs 4 bytes with the terminator and
    // yields a three-byte string; a ch of 0 yields an empty one.
    const WCHAR text[2] = {ch, 0};
    const int nBytes = zefWideCharToMultiByte(codePage, 0, text, -1, NULL, 0, NULL, NULL);
    if (nBytes == 0)
        return CString();
    CString result;
    char* buffer = result.GetBuffer(nBytes);
    const int nWritten = zefWideCharToMultiByte(codePage, 0, text, -1, buffer, nBytes, NULL, NULL);
    result.ReleaseBuffer(nWritten == 0 ? 0 : -1);
    return result;
}
