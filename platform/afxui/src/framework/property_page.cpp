// CPropertyPage: a child dialog of a property sheet.
#include "afx/resources.h"
#include "afxui/afxmsg.h"
#include "afxui/propsheet.h"

// Moves one page's data to and from its controls and hands what concerns the whole dialog to the
// sheet through m_pSheet. The sheet drives the page: it calls OnSetActive and OnKillActive around
// a page change, and OnApply, OnReset and the wizard methods when its buttons are pressed. Without
// a sheet m_pSheet is NULL and the forwarding is skipped.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
    ON_COMMAND(IDOK, OnSheetOK)
    ON_COMMAND(IDCANCEL, OnSheetCancel)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(MAKEINTRESOURCEA(nIDTemplate), nIDCaption)
{
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName, NULL)
{
    if (nIDCaption != 0)
        m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::~CPropertyPage()
{
    // The sheet keeps bare pointers, so a page that dies first must take itself out of the list.
    if (m_pSheet != NULL)
        m_pSheet->RemovePage(this);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet != NULL)
        m_pSheet->PageModified(this, bChanged);
}

void CPropertyPage::CancelToClose()
{
    if (m_pSheet != NULL)
        m_pSheet->CancelToClose();
}

BOOL CPropertyPage::OnSetActive()
{
    // The controls were filled when the page was made; later they show
    // what was taken back when the page was left.
    if (m_bFirstSetActive) {
        m_bFirstSetActive = FALSE;
        return TRUE;
    }
    return UpdateData(FALSE);
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::OnOK()
{
    // The flag is cleared without telling the sheet; CommitPages refreshes the Apply button after
    // the pages were applied.
    m_bModified = FALSE;
}

void CPropertyPage::OnCancel()
{
    m_bModified = FALSE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_pSheet != NULL && m_pSheet->PreTranslateSheetKey(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CPropertyPage::OnSheetOK()
{
    // Posted, not sent: this handler returns before the sheet acts and possibly ends.
    if (m_pSheet != NULL && m_pSheet->m_hWnd != NULL)
        m_pSheet->PostMessage(WM_COMMAND, IDOK, 0);
}

void CPropertyPage::OnSheetCancel()
{
    if (m_pSheet != NULL && m_pSheet->m_hWnd != NULL)
        m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}
