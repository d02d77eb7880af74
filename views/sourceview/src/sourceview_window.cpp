// CSourceView: the window's creation with its tooltip control, the
// messages handed to that control, and the palette on activation.
#include "views/sourceview.h"

#include "views/extframe.h"

int CSourceView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_toolTip.Create(this, 0);
    return 0;
}

BOOL CSourceView::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.GetSafeHwnd() != NULL) {
        m_toolTip.Activate(TRUE);
        m_toolTip.RelayEvent(pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CSourceView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (!bActivate)
        return;
    // In a frame of several documents the palette is the main frame's.
    CExtPaletteOwner* pFrame = ExtFrameOf(this);
    if (pFrame != NULL && pFrame->GetAppPalette() != NULL)
        pFrame->SetPalette(pFrame->GetAppPalette());
}
