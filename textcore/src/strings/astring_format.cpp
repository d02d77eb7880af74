// CAString formatting and string resources.
#include "textcore/astring.h"

#include "afx/exceptions.h"
#include "afx/resources.h"
#include "printf_engine.h"
#include "win/message.h"
#include "win/system.h"

#include <string>
#include <vector>

void CAString::FormatV(const char* pszFormat, va_list argList)
{
    // Formatted aside first: the arguments may point into this string.
    std::string text;
    textcore::FormatNarrow(text, pszFormat ? pszFormat : "", argList);
    AssignCopy(static_cast<int>(text.size()), text.data());
}

void CAString::Format(const char* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    FormatV(pszFormat, argList);
    va_end(argList);
}

void CAString::Format(UINT nFormatID, ...)
{
    CAString format;
    format.LoadStringA(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(format, argList);
    va_end(argList);
}

namespace {

// The system's 8-bit message formatter over a format held in memory; NULL
// when it fails. The caller frees the result with LocalFree.
LPSTR FormatMessageFromString(const char* pszFormat, va_list* pArgs)
{
    LPSTR pszResult = NULL;
    const DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0,
                                        0, reinterpret_cast<LPSTR>(&pszResult), 0, pArgs);
    if (nLen == 0 && pszResult) {
        LocalFree(pszResult);
        pszResult = NULL;
    }
    return pszResult;
}

} // namespace

void CAString::FormatMessageA(const char* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    LPSTR pszResult = FormatMessageFromString(pszFormat, &argList);
    va_end(argList);
    if (!pszResult)
        AfxThrowMemoryException();
    *this = pszResult;
    LocalFree(pszResult);
}

void CAString::FormatMessageA(UINT nFormatID, ...)
{
    CAString format;
    format.LoadStringA(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    LPSTR pszResult = FormatMessageFromString(format, &argList);
    va_end(argList);
    if (!pszResult)
        AfxThrowMemoryException();
    *this = pszResult;
    LocalFree(pszResult);
}

BOOL CAString::LoadStringA(UINT nID)
{
    // While the text fills the buffer to within one byte it may have been
    // cut: try again with 256 bytes more.
    int nSize = 256;
    for (;;) {
        std::vector<char> buffer(static_cast<size_t>(nSize));
        const int nLen = ::LoadStringA(AfxGetResourceHandle(), nID, buffer.data(), nSize);
        if (nSize - nLen > 1) {
            AssignCopy(nLen, buffer.data());
            return nLen > 0;
        }
        nSize += 256;
    }
}
