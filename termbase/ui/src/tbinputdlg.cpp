// CInputDlg: the edit field keeps within its limit as the user types or pastes.
#include "tbinputdlg.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "resource.h"
#include "termbase/tbstrings.h"

// Keeps m_strText equal to what the edit field holds. OnInitDialog fills the controls and calls
// OnChangeText once, so OK starts in the right state; after that each change notification runs it
// again, to switch OK on or off and to cut text that is too long.
BEGIN_MESSAGE_MAP(CInputDlg, CDialog)
    ON_EN_CHANGE(IDC_TB_INPUT_EDIT, OnChangeText)
END_MESSAGE_MAP()

CInputDlg::CInputDlg(LPCSTR lpszCaption, LPCSTR lpszText, BOOL bNotEmpty, int nMaxLen, CWnd* pParent)
    : CDialog(IDD_TB_INPUT, pParent), m_strCaption(lpszCaption), m_strText(lpszText), m_bNotEmpty(bNotEmpty),
      m_nHelpID(0), m_nMaxLen(nMaxLen)
{
}

BOOL CInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_TB_INPUT_LABEL, m_strCaption);
    SetDlgItemText(IDC_TB_INPUT_EDIT, m_strText);
    OnChangeText();
    return TRUE;
}

void CInputDlg::OnChangeText()
{
    CWnd* pEdit = GetDlgItem(IDC_TB_INPUT_EDIT);
    CWnd* pOK = GetDlgItem(IDOK);
    if (pEdit == NULL || pOK == NULL)
        return;
    pEdit->GetWindowText(m_strText);
    if (m_bNotEmpty && m_strText.IsEmpty()) {
        pOK->EnableWindow(FALSE);
        return;
    }
    pOK->EnableWindow(TRUE);
    if (m_nMaxLen < 0 || m_strText.GetLength() <= m_nMaxLen)
        return;
    CString message;
    message.Format(TermBaseString(IDS_TB_MAX_LENGTH), static_cast<int>(m_nMaxLen));
    AfxMessageBox(message, MB_OK);
    m_strText = m_strText.Left(m_nMaxLen);
    pEdit->SetWindowText(m_strText);
    // Replacing the text loses the caret position, so the caret goes back to the end: with a limit
    // of 5, "abcdefg" becomes "abcde" and the caret stands at 5.
    static_cast<CEdit*>(pEdit)->SetSel(static_cast<int>(m_nMaxLen), static_cast<int>(m_nMaxLen));
}
