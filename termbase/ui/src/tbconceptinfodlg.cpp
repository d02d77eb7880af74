/*
 * Shows a term's creation and change details by copying four strings into the dialog's controls;
 * the caller must set them before DoModal.
 */
#include "tbconceptinfodlg.h"

#include "afxui/dataexchange.h"
#include "resource.h"

CConceptInfoDlg::CConceptInfoDlg(CWnd* pParent) : CDialog(IDD_TB_CONCEPT_INFO, pParent) {}

void CConceptInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    // The base class exchange runs first.
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TB_CREATED_BY, m_strCreatedBy);
    DDX_Text(pDX, IDC_TB_CREATED_ON, m_strCreatedOn);
    DDX_Text(pDX, IDC_TB_MODIFIED_BY, m_strModifiedBy);
    DDX_Text(pDX, IDC_TB_MODIFIED_ON, m_strModifiedOn);
}
