// CMainFrame: the source-difference bar, made hidden with the frame and
// shown by View Source Differences.
#include "mainframe.h"

#include "afxui/afxwin.h"
#include "resource.h"
#include "resultpanes_ids.h"
#include "splitview.h"

BOOL CMainFrame::CreateSrcDiffBar(CCreateContext* pContext)
{
    CCreateContext context;
    if (pContext != NULL)
        context = *pContext;
    context.m_pNewViewClass = NULL;
    if (!m_wndSrcDiffBar.Create(
            this, IDD_SRC_DIFF_BAR, WS_CHILD | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC, ID_SRC_DIFF_BAR, FALSE, &context))
        return FALSE;
    m_wndSrcDiffBar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CMainFrame::ShowSrcDiffBar()
{
    if (!m_bSrcDiffBarShown) {
        m_bSrcDiffBarShown = TRUE;
        // Made visible first: the floating frame shows only a visible bar.
        m_wndSrcDiffBar.ShowWindow(SW_SHOWNA);
        FloatControlBar(&m_wndSrcDiffBar, m_wndSrcDiffBar.m_ptFloatPos, CBRS_ALIGN_TOP);
    }
    ShowControlBar(&m_wndSrcDiffBar, TRUE, FALSE);
    RecalcLayout();
}

void CMainFrame::OnViewSrcDiff()
{
    ShowSrcDiffBar();
    CView* pActive = NULL;
    if (m_wndSrcDiffBar.IsWindowVisible()) {
        if (CSplitView* pSplitView = GetSplitView())
            pActive = pSplitView->GetTranslationPane();
    } else {
        pActive = dynamic_cast<CView*>(m_wndSrcDiffBar.GetPane(0));
    }
    if (pActive != NULL)
        SetActiveView(pActive);
}
