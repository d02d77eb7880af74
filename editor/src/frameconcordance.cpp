// CMainFrame: the concordance results bar, made hidden with the frame and
// shown by the concordance commands, and the routing of commands to its
// panes, which lie outside the frame's own panes.
#include "mainframe.h"

#include "afxui/afxwin.h"
#include "concordancepanes.h"
#include "resource.h"
#include "resultpanes_ids.h"

BOOL CMainFrame::CreateConcordanceBar(CCreateContext* pContext)
{
    CCreateContext context;
    if (pContext != NULL)
        context = *pContext;
    context.m_pNewViewClass = NULL;
    if (!m_wndConResltBar.Create(
            this, IDD_SRC_DIFF_BAR, WS_CHILD | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC, ID_CONCORDANCE_BAR, FALSE, &context))
        return FALSE;
    m_wndConResltBar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CMainFrame::ShowConcordanceBar()
{
    if (!m_bConBarShown) {
        m_bConBarShown = TRUE;
        // Made visible first: the floating frame shows only a visible bar.
        m_wndConResltBar.ShowWindow(SW_SHOWNA);
        FloatControlBar(&m_wndConResltBar, m_wndConResltBar.m_ptFloatPos, CBRS_ALIGN_TOP);
    }
    ShowControlBar(&m_wndConResltBar, TRUE, FALSE);
    RecalcLayout();
}

BOOL CMainFrame::RouteToConcordancePane(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_wndConResltBar.GetSafeHwnd() == NULL || !m_wndConResltBar.IsWindowVisible())
        return FALSE;
    const HWND hFocus = ::GetFocus();
    for (int column = 0; column < 2; column++) {
        CConPaneView* pPane = m_wndConResltBar.GetPane(column);
        if (pPane != NULL && pPane->GetSafeHwnd() == hFocus)
            return pPane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    return FALSE;
}
