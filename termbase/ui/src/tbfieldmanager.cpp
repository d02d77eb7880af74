// CFieldManagerDlg: the tree of fields and values, the Allow Multiple box of
// a new pick-list field, and the save when the dialog closes.
#include "tbfieldmanager.h"

#include "afxui/afxwin.h"
#include "afxui/dataexchange.h"
#include "structure_dialogs_ids.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbstrings.h"

BEGIN_MESSAGE_MAP(CFieldManagerDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TB_FIELD_TREE, OnSelChangedTree)
    ON_BN_CLICKED(IDC_TB_ALLOW_MULTIPLE, OnAllowMultiple)
END_MESSAGE_MAP()

CFieldManagerDlg::CFieldManagerDlg(CWnd* pParent)
    : CDialog(IDD_TB_FIELD_MANAGER, pParent), m_bAllowMultiple(FALSE), m_pCache(NULL)
{
}

void CFieldManagerDlg::Init(CFieldsDBCache* pCache, BOOL bNewTermbase)
{
    m_pCache = pCache;
    if (pCache == NULL)
        return;
    pCache->LoadFieldDefs(TRUE, NULL);
    if (bNewTermbase) {
        pCache->NewField(FIELD_PICKLIST, TermBaseString(IDS_TB_FIRST_PICK_FIELD));
        pCache->NewField(FIELD_TEXT, TermBaseString(IDS_TB_FIRST_TEXT_FIELD));
    }
}

void CFieldManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TB_ALLOW_MULTIPLE, m_bAllowMultiple);
}

BOOL CFieldManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_TB_ALLOW_MULTIPLE)->EnableWindow(FALSE);
    m_Tree.SubclassDlgItem(IDC_TB_FIELD_TREE, this);
    m_Tree.LoadImages();
    m_Tree.SetCache(m_pCache);
    if (m_pCache != NULL)
        m_Tree.Fill(m_pCache);
    m_bAllowMultiple = FALSE;
    UpdateData(FALSE);
    return TRUE;
}

void CFieldManagerDlg::OnSelChangedTree(NMHDR*, LRESULT* pResult)
{
    if (pResult != NULL)
        *pResult = 0;
    CWnd* pBox = GetDlgItem(IDC_TB_ALLOW_MULTIPLE);
    HTREEITEM hItem = m_Tree.GetSelectedItem();
    const CField* pField = m_Tree.FieldOf(hItem);
    if (pField == NULL) {
        pBox->EnableWindow(FALSE);
        return;
    }
    if (pField->m_nFieldType != FIELD_PICKLIST) {
        pBox->EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    m_bAllowMultiple = pField->m_nAllowMultiple != 0;
    UpdateData(FALSE);
    // Stored values may already depend on how many a term can have.
    pBox->EnableWindow(pField->m_strStoredFieldName.IsEmpty());
}

void CFieldManagerDlg::OnAllowMultiple()
{
    UpdateData(TRUE);
    if (CField* pField = m_Tree.FieldOf(m_Tree.GetSelectedItem()); pField != NULL && pField->m_nFieldType == FIELD_PICKLIST)
        pField->m_nAllowMultiple = m_bAllowMultiple ? 1 : 0;
}

BOOL CFieldManagerDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape end or cancel a label edit, never the dialog.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        if (CEdit* pEdit = m_Tree.m_hWnd != NULL ? m_Tree.GetEditControl() : NULL) {
            pEdit->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    return CDialog::PreTranslateMessage(pMsg);
}

void CFieldManagerDlg::OnOK()
{
    if (m_pCache != NULL)
        m_pCache->SaveFieldDefs();
    EndDialog(IDOK);
}

// The dialog cannot be cancelled: only Close ends it, and it saves.
void CFieldManagerDlg::OnCancel() {}
