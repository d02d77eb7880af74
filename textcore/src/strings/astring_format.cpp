// CAString formatting and string resources.
#include "textcore/astring.h"

#include "printf_engine.h"
#include "string_format.h"

#include <string>

// A null pszFormat counts as an empty one and leaves the string empty. FormatNarrow walks its own
// copy of argList, so the caller's list is not advanced and still needs its va_end.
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
    // The format goes into a local string because this one is about to be overwritten. If the load
    // yields no text, FormatV gets an empty format and this string ends up empty.
    CAString format;
    format.LoadStringA(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(format, argList);
    va_end(argList);
}

void CAString::FormatMessageA(const char* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    char* pszResult = textcore::FormatMessageFromString(pszFormat, &argList);
    va_end(argList);
    textcore::AssignMessage(*this, pszResult);
}

void CAString::FormatMessageA(UINT nFormatID, ...)
{
    CAString format;
    format.LoadStringA(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    char* pszResult = textcore::FormatMessageFromString(static_cast<const char*>(format), &argList);
    va_end(argList);
    textcore::AssignMessage(*this, pszResult);
}

BOOL CAString::LoadStringA(UINT nID)
{
    const std::string text = textcore::LoadResourceText<char>(nID);
    // The old text is replaced even when the loaded text is empty; FALSE reports that case.
    AssignCopy(static_cast<int>(text.size()), text.data());
    return !text.empty();
}
