/*
 * Carries the search text between m_strSearch and the dialog's text control through MFC data
 * exchange.
 */
#include "concordancesearchdlg.h"

#include "resource.h"

CConcordanceSearchDlg::CConcordanceSearchDlg(CWnd* pParent) : CDialog(IDD_CONCORDANCE_SEARCH, pParent)
{
}

void CConcordanceSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONCORDANCE_TEXT, m_strSearch);
}
