// CSubstDoc: the modeless progress window of the long runs.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "dialogs_editor.h"
#include "doccommands.h"
#include "views/opentagdlg.h"

using namespace editordoc;

void CSubstDoc::BeginProgress(UINT nCaptionID, UINT nTextID, int nRange)
{
    EndProgress();
    m_pProgress = std::make_unique<CExtProgressDlg>(nCaptionID, AfxGetMainWnd());
    // Its Cancel asks the run to stop; the run asks the user first.
    m_pProgress->m_pStopRequested = &m_bStopRequested;
    if (!m_pProgress->Create(IDD_EXT_PROGRESS, AfxGetMainWnd())) {
        m_pProgress.reset();
        return;
    }
    if (nTextID != 0)
        m_pProgress->SetDlgItemText(IDC_PROGRESS_TEXT, LoadText(nTextID));
    // The bar's own window, without a wrapper of the dialog's in between.
    if (HWND hBar = ::GetDlgItem(m_pProgress->GetSafeHwnd(), IDC_PROGRESS_BAR))
        m_progressBar.Attach(hBar);
    m_progressBar.SetRange32(0, nRange);
    m_progressBar.SetPos(0);
}

void CSubstDoc::SetProgressPos(int nPos)
{
    if (m_progressBar.GetSafeHwnd() != NULL)
        m_progressBar.SetPos(nPos);
}

CProgressCtrl* CSubstDoc::GetProgressCtrl()
{
    return m_progressBar.GetSafeHwnd() != NULL ? &m_progressBar : NULL;
}

void CSubstDoc::EndProgress()
{
    if (m_progressBar.GetSafeHwnd() != NULL)
        m_progressBar.Detach();
    if (m_pProgress != NULL) {
        if (m_pProgress->GetSafeHwnd() != NULL) {
            m_pProgress->ShowWindow(SW_HIDE);
            m_pProgress->DestroyWindow();
        }
        m_pProgress.reset();
    }
}
