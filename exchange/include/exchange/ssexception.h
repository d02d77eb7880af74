// The one error of the OpenTag reader, the segment builder and the skeleton
// reader: a message text and a number. The document's loader hands the text
// back to its caller, and the Trados export tells it apart from the
// framework's archive exceptions.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

class SSException {
public:
    explicit SSException(const CString& text, LONG code = 0) : m_strText(text), m_nCode(code) {}

    const CString& GetText() const { return m_strText; }
    LONG GetCode() const { return m_nCode; }

private:
    CString m_strText;
    LONG m_nCode;
};

// Raises the exception with the text of a string resource, formatted with
// the arguments.
template <typename... Args>
[[noreturn]] void ThrowSSException(UINT nMessageId, const Args&... args)
{
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text.LoadString(nMessageId);
    else
        text.Format(nMessageId, args...);
    throw SSException(text);
}
