// How the engine reports: every failure becomes the last error and, unless
// the client switched boxes off, a message box captioned with the server's
// name. The client reads the text back with GetLastError.
#include "engine/tmengine.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/exception.h"
#include "tmserver/tmoptions.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

int CTMEngine::ShowMessage(LPCSTR lpszText, UINT nIcon, int bYesNo)
{
    m_strLastError = lpszText;
    if (m_nOptions & TMOPT_NO_MESSAGES)
        return IDYES;
    const UINT nType = bYesNo ? (nIcon | MB_YESNO) : nIcon;
    const int nAnswer = MessageBoxA(NULL, lpszText, TMLoadString(IDS_TM_CAPTION), nType);
    return bYesNo ? nAnswer : IDYES;
}

int CTMEngine::ShowMessage(UINT nTextID, UINT nIcon, int bYesNo)
{
    return ShowMessage(TMLoadString(nTextID), nIcon, bYesNo);
}

void CTMEngine::ReportDaoException(CDaoException* e)
{
    CString text;
    if (e->m_pErrorInfo != NULL && !e->m_pErrorInfo->m_strDescription.IsEmpty())
        text = e->m_pErrorInfo->m_strDescription;
    else
        text.Format(TMLoadString(IDS_TM_UNKNOWN_DAO_ERROR), static_cast<long>(e->m_scode), e->m_nAfxDaoError);
    e->Delete();
    ShowMessage(text, MB_ICONWARNING, 0);
}

void CTMEngine::NoteException(CException* e)
{
    CString text;
    if (CDaoException* eDao = dynamic_cast<CDaoException*>(e)) {
        if (eDao->m_pErrorInfo != NULL && !eDao->m_pErrorInfo->m_strDescription.IsEmpty())
            text = eDao->m_pErrorInfo->m_strDescription;
        else
            text.Format(TMLoadString(IDS_TM_UNKNOWN_DAO_ERROR), static_cast<long>(eDao->m_scode),
                        eDao->m_nAfxDaoError);
    } else {
        char szCause[256] = "";
        e->GetErrorMessage(szCause, sizeof szCause);
        text = szCause;
    }
    e->Delete();
    m_strLastError = text;
}

void CTMEngine::ReportMemoryException(CMemoryException* e)
{
    char szCause[256] = "";
    e->GetErrorMessage(szCause, sizeof szCause);
    e->Delete();
    ShowMessage(TMLoadString(IDS_TM_OUT_OF_MEMORY) + " : " + szCause, MB_ICONWARNING, 0);
}

void CTMEngine::ReportNotImplemented(LPCSTR lpszMethod)
{
    // Through the last error only: a client that calls it in a loop is not
    // flooded with boxes.
    m_strLastError.Format(TMLoadString(IDS_TM_NOT_IMPLEMENTED), lpszMethod);
}
