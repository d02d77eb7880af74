// The framework's OLE exceptions and their throw helpers.
#include "com/ole_exceptions.h"

#include <cstring>

#include "afx/app.h"
#include "result_text.h"

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

// Text that does not fit is cut and still counts as success: "abcdef" with nMaxError 4 gives "abc"
// and the terminator.
BOOL CopyText(const char* text, LPSTR lpszError, UINT nMaxError)
{
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    size_t n = std::strlen(text);
    if (n >= nMaxError)
        n = nMaxError - 1;
    std::memcpy(lpszError, text, n);
    lpszError[n] = '\0';
    return TRUE;
}

// Empty text becomes a NULL BSTR, which receivers of an EXCEPINFO read as no text given.
BSTR AllocText(const CString& text)
{
    return text.IsEmpty() ? NULL : text.AllocSysString();
}

} // namespace

// ---- COleException --------------------------------------------------------

COleException::COleException() : m_sc(S_OK) {}

COleException::COleException(SCODE sc) : m_sc(sc) {}

// Unknown exception types and NULL end as E_UNEXPECTED. That includes COleDispatchException, which
// derives straight from CException and has its own Process below.
SCODE COleException::Process(const CException* pAnyException)
{
    if (pAnyException == NULL)
        return E_UNEXPECTED;
    if (auto* ole = dynamic_cast<const COleException*>(pAnyException))
        return ole->m_sc;
    if (dynamic_cast<const CMemoryException*>(pAnyException))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const CNotSupportedException*>(pAnyException))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    const std::string text = com::ResultText(m_sc);
    if (text.empty()) {
        if (lpszError != NULL && nMaxError != 0)
            *lpszError = '\0';
        return FALSE;
    }
    return CopyText(text.c_str(), lpszError, nMaxError);
}

// ---- COleDispatchException ------------------------------------------------

COleDispatchException::COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode),
      m_scError(wCode != 0 ? NOERROR : DISP_E_EXCEPTION),
      m_strDescription(lpszDescription),
      m_dwHelpContext(nHelpID != (UINT)-1 ? nHelpID : 0)
{
    // Without an application object the source stays empty, and Process then reports a NULL
    // bstrSource.
    if (AfxGetApp() != NULL)
        m_strSource = AfxGetAppName();
}

void COleDispatchException::Process(EXCEPINFO* pInfo, const CException* pAnyException)
{
    if (pInfo == NULL)
        return;
    // The old contents are overwritten, not released, so any strings in them must be freed before
    // the call. The strings put in afterwards belong to the caller.
    std::memset(pInfo, 0, sizeof(EXCEPINFO));
    if (auto* dispatch = dynamic_cast<const COleDispatchException*>(pAnyException)) {
        pInfo->wCode = dispatch->m_wCode;
        // An EXCEPINFO carries either wCode or scode, and the other must be zero. With m_wCode
        // 1001 the result is wCode 1001 and scode 0; with m_wCode 0 it is m_scError, which the
        // constructor set to DISP_E_EXCEPTION.
        pInfo->scode = dispatch->m_wCode != 0 ? 0 : dispatch->m_scError;
        pInfo->bstrSource = AllocText(dispatch->m_strSource);
        pInfo->bstrDescription = AllocText(dispatch->m_strDescription);
        pInfo->bstrHelpFile = AllocText(dispatch->m_strHelpFile);
        pInfo->dwHelpContext = dispatch->m_dwHelpContext;
        return;
    }
    // Other exceptions are reduced to a result code first, and the description is then that code's
    // own text, or NULL when it has none.
    pInfo->scode = COleException::Process(pAnyException);
    const std::string text = com::ResultText(pInfo->scode);
    if (!text.empty())
        pInfo->bstrDescription = CString(text.c_str()).AllocSysString();
}

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = m_dwHelpContext;
    return CopyText(m_strDescription, lpszError, nMaxError);
}

// ---- throw helpers --------------------------------------------------------

void AfxThrowOleException(SCODE sc)
{
    // Thrown by pointer, as the framework's exceptions are, so the handler that ends it must call
    // Delete.
    throw new COleException(sc);
}

void AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID)
{
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID)
{
    CString description;
    description.LoadString(nDescriptionID);
    // A help ID of -1 means the description's string ID doubles as the help context: description 5
    // with no help ID gives context 5.
    throw new COleDispatchException(description, nHelpID == (UINT)-1 ? nDescriptionID : nHelpID, wCode);
}
