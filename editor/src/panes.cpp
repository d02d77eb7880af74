#include "panes.h"

#include "afxui/afxwin.h"
#include "resource.h"
#include "views/resultpanes.h"
#include "views/sourceview.h"
#include "views/tranview.h"

IMPLEMENT_DYNCREATE(CK63SubstView, CView)
IMPLEMENT_DYNAMIC(CPaneStandInView, CView)
IMPLEMENT_DYNCREATE(CTMHitsStandInView, CPaneStandInView)
IMPLEMENT_DYNCREATE(CGlossaryStandInView, CPaneStandInView)

CPaneClasses& EditorPaneClasses()
{
    // Built on the first call; a reference goes out, so a class replaced by one caller is what
    // later callers get.
    static CPaneClasses classes{RUNTIME_CLASS(CSourceView), RUNTIME_CLASS(CTranView), RUNTIME_CLASS(CTMView),
                                RUNTIME_CLASS(CGlossaryView)};
    return classes;
}

void CK63SubstView::OnDraw(CDC*)
{
}

void CPaneStandInView::OnDraw(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    // The fill comes before the early return, so a pane without a caption still has its background
    // painted.
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    if (m_nIDCaption == 0)
        return;
    CString caption;
    caption.LoadString(m_nIDCaption);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    rect.DeflateRect(8, 6);
    pDC->DrawText(caption, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

CTMHitsStandInView::CTMHitsStandInView() : CPaneStandInView(IDS_PANE_TM_HITS) {}

CGlossaryStandInView::CGlossaryStandInView() : CPaneStandInView(IDS_PANE_GLOSSARY) {}
