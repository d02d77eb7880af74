// The framework's OLE exceptions: COleException carries a result code,
// COleDispatchException what an automation server reported about a failed
// call (its EXCEPINFO). Thrown as pointers, like every framework exception.
#pragma once

#include "afx/exceptions.h"
#include "com/oaidl.h"

class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    explicit COleException(SCODE sc);

    // The result code that stands for any framework exception.
    static SCODE Process(const CException* pAnyException);

    // The system's text for the code.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    SCODE m_sc;
};

class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode);

    // Fills EXCEPINFO for the caller of a server's Invoke.
    static void Process(EXCEPINFO* pInfo, const CException* pAnyException);

    // The server's description of the failure.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    WORD m_wCode;           // the server's own error number, or 0
    SCODE m_scError;        // used when m_wCode is 0
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID = 0);
// The description is the string resource nDescriptionID.
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID = (UINT)-1);
