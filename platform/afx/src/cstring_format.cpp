// CString formatting: printf-style and the system's message formatter.
#include "afx/cstring.h"

#include <new>
#include <string>

#include "afx/exceptions.h"
#include "printf_format.h"
#include "win/message.h"
#include "win/system.h"

// A null format counts as an empty one. The text is built in a local std::string first, so if
// formatting or the size check throws, this string still holds its old value.
void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    std::string text;
    try {
        afx_printf::FormatV(text, lpszFormat ? lpszFormat : "", argList);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // The length is kept as an int, so a longer text could not be recorded and is treated as a
    // memory failure.
    if (text.size() > static_cast<size_t>(INT32_MAX))
        AfxThrowMemoryException();
    // The arguments may point into this string: assign only now.
    AssignCopy(static_cast<int>(text.size()), text.data());
}

void CString::FormatPassed(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    // va_end has to run on the throwing path too, so the exception is caught, the list closed and
    // the same exception passed on.
    try {
        FormatV(lpszFormat, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void CString::FormatPassed(UINT nFormatID, ...)
{
    // When LoadString finds no text it leaves strFormat empty, and the result is then empty as
    // well.
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    try {
        FormatV(strFormat, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void CString::FormatMessageV(LPCSTR lpszFormat, va_list* pArgList)
{
    // The system formatter allocates the result; no result is a memory failure.
    LPSTR lpszTemp = NULL;
    // With the allocate flag the buffer argument is really the address of a pointer, hence the
    // cast. The block then belongs to this method and has to go back through LocalFree.
    DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0,
                                  0, reinterpret_cast<LPSTR>(&lpszTemp), 0, pArgList);
    if (lpszTemp == NULL)
        AfxThrowMemoryException();
    CString result;
    // Building the CString can throw, and the system's block must be freed on that path too.
    try {
        result = CString(lpszTemp, static_cast<int>(nLen));
    } catch (...) {
        LocalFree(lpszTemp);
        throw;
    }
    LocalFree(lpszTemp);
    *this = result;
}

void CString::FormatMessagePassed(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    try {
        FormatMessageV(lpszFormat, &argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void CString::FormatMessagePassed(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    try {
        FormatMessageV(strFormat, &argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}
