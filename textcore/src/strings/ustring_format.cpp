// CUString formatting and string resources.
#include "textcore/ustring.h"

#include "afx/exceptions.h"
#include "afx/resources.h"
#include "printf_engine.h"
#include "win/message.h"
#include "win/system.h"

#include <string>
#include <vector>

void CUString::FormatV(const WCHAR* pszFormat, va_list argList)
{
    // Formatted aside first: the arguments may point into this string.
    std::u16string text;
    textcore::FormatWide(text, pszFormat ? pszFormat : u"", argList);
    AssignCopy(static_cast<int>(text.size()), text.data());
}

void CUString::Format(const WCHAR* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    FormatV(pszFormat, argList);
    va_end(argList);
}

void CUString::Format(UINT nFormatID, ...)
{
    CUString format;
    format.LoadStringW(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(format, argList);
    va_end(argList);
}

namespace {

// The system's message formatter over a format held in memory; NULL when it
// fails. The caller frees the result with LocalFree.
LPWSTR FormatMessageFromString(const WCHAR* pszFormat, va_list* pArgs)
{
    LPWSTR pszResult = NULL;
    const DWORD nLen = ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0,
                                        0, reinterpret_cast<LPWSTR>(&pszResult), 0, pArgs);
    if (nLen == 0 && pszResult) {
        LocalFree(pszResult);
        pszResult = NULL;
    }
    return pszResult;
}

} // namespace

void CUString::FormatMessageA(const WCHAR* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    LPWSTR pszResult = FormatMessageFromString(pszFormat, &argList);
    va_end(argList);
    if (!pszResult)
        AfxThrowMemoryException();
    *this = pszResult;
    LocalFree(pszResult);
}

void CUString::FormatMessageA(UINT nFormatID, ...)
{
    CUString format;
    format.LoadStringW(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    LPWSTR pszResult = FormatMessageFromString(format, &argList);
    va_end(argList);
    if (!pszResult)
        AfxThrowMemoryException();
    *this = pszResult;
    LocalFree(pszResult);
}

BOOL CUString::LoadStringW(UINT nID)
{
    // While the text fills the buffer to within one unit it may have been
    // cut: try again with 256 units more.
    int nSize = 256;
    for (;;) {
        std::vector<WCHAR> buffer(static_cast<size_t>(nSize));
        const int nLen = ::LoadStringW(AfxGetResourceHandle(), nID, buffer.data(), nSize);
        if (nSize - nLen > 1) {
            AssignCopy(nLen, buffer.data());
            return nLen > 0;
        }
        nSize += 256;
    }
}
