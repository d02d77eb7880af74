// Printing a view: the print dialog, then each page prepared and drawn on
// the printer context.
#include "afx/msgbox.h"
#include "afxui/afxres.h"
#include "afxui/commdlg.h"
#include "afxui/docview.h"

#include "view_pages.h"

// Runs a print job from the dialog to the last page. CPrintInfo owns the dialog and its printer
// context and starts with the open range 1 to 0xFFFF, where 0xFFFF means that the last page is not
// known. OnFilePrint lets OnPreparePrinting fill in the context, then hands it to PrintViewPages,
// which calls the view's printing overrides around each page. The page limits live in the dialog's
// own structure, so the dialog and the loop share them.
CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDocObject(FALSE),
      m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0),
      m_lpUserData(NULL), m_rectDraw(0, 0, 0, 0)
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    if (m_pPD != NULL && m_pPD->m_pd.hDC != NULL)
        ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    m_pPD->m_pd.nMinPage = (WORD)nMinPage;
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPD->m_pd.nMaxPage = (WORD)nMaxPage;
}

UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

// The dialog's page numbers count only when the user chose a range; otherwise the job's own limits
// apply.
UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CPrintDialog* pDialog = pInfo->m_pPD;
    // Direct printing and preview take the default printer without showing a dialog. Either way a
    // missing printer context counts as failure, so the callers stop before any drawing.
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return pDialog->GetDefaults() && pDialog->m_pd.hDC != NULL;
    if (pInfo->GetMaxPage() != 0xFFFF)
        pDialog->m_pd.Flags &= ~(DWORD)PD_NOPAGENUMS;
    return pDialog->DoModal() == IDOK && pDialog->m_pd.hDC != NULL;
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg != NULL && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (!OnPreparePrinting(&printInfo))
        return;
    CDC dcPrint;
    dcPrint.Attach(printInfo.m_pPD->m_pd.hDC);
    if (!afxui::PrintViewPages(this, &dcPrint, &printInfo))
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    // The context belongs to printInfo, whose destructor deletes it. Without this Detach, dcPrint
    // would delete it as well.
    dcPrint.Detach();
}

namespace afxui {

BOOL PrintViewPages(CView* pView, CDC* pDC, CPrintInfo* pInfo)
{
    CString title;
    if (pView->GetDocument() != NULL)
        title = pView->GetDocument()->GetTitle();
    // docInfo points into title's buffer, so title has to outlive the StartDoc call.
    DOCINFO docInfo{sizeof(DOCINFO), title, NULL, NULL, 0};
    pView->OnBeginPrinting(pDC, pInfo);
    if (pDC->StartDoc(&docInfo) == SP_ERROR) {
        pView->OnEndPrinting(pDC, pInfo);
        return FALSE;
    }
    // The chosen range is cut to the job's limits: pages 3 to 9 of a job with 5 pages print as 3
    // to 5.
    const UINT nFirst = std::max(pInfo->GetFromPage(), pInfo->GetMinPage());
    const UINT nLast = std::min(pInfo->GetToPage(), pInfo->GetMaxPage());
    BOOL bError = FALSE;
    for (pInfo->m_nCurPage = nFirst; pInfo->m_nCurPage <= nLast; pInfo->m_nCurPage++) {
        // This first call lets the view end the job before a page is started, so no blank sheet
        // comes out.
        pView->OnPrepareDC(pDC, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        pDC->StartPage();
        // The state StartPage reset is prepared again for the page.
        pView->OnPrepareDC(pDC, pInfo);
        pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        pDC->DPtoLP(&pInfo->m_rectDraw);
        pView->OnPrint(pDC, pInfo);
        if (pDC->EndPage() < 0) {
            bError = TRUE;
            break;
        }
    }
    if (bError)
        pDC->AbortDoc();
    else
        pDC->EndDoc();
    pView->OnEndPrinting(pDC, pInfo);
    return TRUE;
}

} // namespace afxui
