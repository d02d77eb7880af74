// CUString formatting and string resources.
#include "textcore/ustring.h"

#include "printf_engine.h"
#include "string_format.h"

#include <string>

// The Format functions meet here and the FormatMessageA pair in AssignMessage; each builds its
// result outside the string and assigns it last. The overloads taking an ID load their format
// through LoadStringW.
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
    // The result is not checked: a missing resource leaves an empty format.
    format.LoadStringW(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(format, argList);
    va_end(argList);
}

void CUString::FormatMessageA(const WCHAR* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    WCHAR* pszResult = textcore::FormatMessageFromString(pszFormat, &argList);
    // Ended before AssignMessage, which throws when the formatter returned NULL and otherwise
    // frees the buffer.
    va_end(argList);
    textcore::AssignMessage(*this, pszResult);
}

void CUString::FormatMessageA(UINT nFormatID, ...)
{
    CUString format;
    format.LoadStringW(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    WCHAR* pszResult = textcore::FormatMessageFromString(static_cast<const WCHAR*>(format), &argList);
    va_end(argList);
    textcore::AssignMessage(*this, pszResult);
}

BOOL CUString::LoadStringW(UINT nID)
{
    const std::u16string text = textcore::LoadResourceText<WCHAR>(nID);
    AssignCopy(static_cast<int>(text.size()), text.data());
    // FALSE means a missing resource or an empty one; either way the old text is gone.
    return !text.empty();
}
