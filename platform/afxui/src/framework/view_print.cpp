// Printing a view: the print dialog, then each page prepared and drawn on
// the printer context.
#include "afx/msgbox.h"
#include "afxui/afxres.h"
#include "afxui/commdlg.h"
#include "afxui/docview.h"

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
    CString title;
    if (m_pDocument != NULL)
        title = m_pDocument->GetTitle();
    DOCINFO docInfo{sizeof(DOCINFO), title, NULL, NULL, 0};
    OnBeginPrinting(&dcPrint, &printInfo);
    if (dcPrint.StartDoc(&docInfo) == SP_ERROR) {
        OnEndPrinting(&dcPrint, &printInfo);
        dcPrint.Detach();
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    const UINT nFirst = std::max(printInfo.GetFromPage(), printInfo.GetMinPage());
    const UINT nLast = std::min(printInfo.GetToPage(), printInfo.GetMaxPage());
    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nFirst; printInfo.m_nCurPage <= nLast; printInfo.m_nCurPage++) {
        OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        dcPrint.StartPage();
        // The state StartPage reset is prepared again for the page.
        OnPrepareDC(&dcPrint, &printInfo);
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        OnPrint(&dcPrint, &printInfo);
        if (dcPrint.EndPage() < 0) {
            bError = TRUE;
            break;
        }
    }
    if (bError)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();
}
