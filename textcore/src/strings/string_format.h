// The formatting pieces CUString and CAString share: the system's message
// formatter over a format held in memory, and string resources of any
// length. The system calls come in one overload for each unit type.
#pragma once

#include "afx/exceptions.h"
#include "afx/resources.h"
#include "win/message.h"
#include "win/system.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace textcore {

inline DWORD SystemFormatMessage(const WCHAR* pszFormat, WCHAR** ppszResult, va_list* pArgs)
{
    return ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0, 0,
                            reinterpret_cast<LPWSTR>(ppszResult), 0, pArgs);
}

inline DWORD SystemFormatMessage(const char* pszFormat, char** ppszResult, va_list* pArgs)
{
    return ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, pszFormat, 0, 0,
                            reinterpret_cast<LPSTR>(ppszResult), 0, pArgs);
}

// The formatted message, or NULL when the formatter fails. The caller hands
// it to AssignMessage.
template <class Ch>
Ch* FormatMessageFromString(const Ch* pszFormat, va_list* pArgs)
{
    Ch* pszResult = NULL;
    if (SystemFormatMessage(pszFormat, &pszResult, pArgs) == 0 && pszResult) {
        LocalFree(pszResult);
        pszResult = NULL;
    }
    return pszResult;
}

// A failed message (NULL) raises the memory exception, as the framework's
// FormatMessage does.
template <class S, class Ch>
void AssignMessage(S& s, Ch* pszResult)
{
    if (!pszResult)
        AfxThrowMemoryException();
    s = pszResult;
    LocalFree(pszResult);
}

inline int SystemLoadString(UINT nID, WCHAR* buffer, int nSize)
{
    return ::LoadStringW(AfxGetResourceHandle(), nID, buffer, nSize);
}

inline int SystemLoadString(UINT nID, char* buffer, int nSize)
{
    return ::LoadStringA(AfxGetResourceHandle(), nID, buffer, nSize);
}

// The text of a string resource however long it is; empty when there is
// none.
template <class Ch>
std::basic_string<Ch> LoadResourceText(UINT nID)
{
    // While the text fills the buffer to within one unit it may have been
    // cut: try again with 256 units more.
    int nSize = 256;
    for (;;) {
        std::vector<Ch> buffer(static_cast<size_t>(nSize));
        const int nLen = SystemLoadString(nID, buffer.data(), nSize);
        if (nSize - nLen > 1)
            return std::basic_string<Ch>(buffer.data(), static_cast<size_t>(nLen));
        nSize += 256;
    }
}

} // namespace textcore
