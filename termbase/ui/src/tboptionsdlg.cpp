/*
 * Exchanges two flags, both off at construction, with two check boxes whenever the dialog's data
 * is transferred in either direction.
 */
#include "tboptionsdlg.h"

#include "afxui/dataexchange.h"
#include "resource.h"

COptionsDlg::COptionsDlg(CWnd* pParent) : CDialog(IDD_TB_OPTIONS, pParent), m_bShowSynonyms(FALSE), m_bShowRels(FALSE) {}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TB_SHOW_SYNONYMS, m_bShowSynonyms);
    DDX_Check(pDX, IDC_TB_SHOW_RELS, m_bShowRels);
}
