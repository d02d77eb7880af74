// The lock-password dialog, the memory password dialogs and Encrypt.
#include "views/passdlg.h"

#include "views/dialog_strings.h"
#include "dialogs_editor.h"

#include <cstring>

namespace {

// Memory passwords hold at most this many characters.
constexpr int kMaxMemoryPassword = 20;

// Overwrites a password's characters before its text is let go, so that
// no copy of it lingers in freed memory.
void Wipe(CString& text)
{
    if (!text.IsEmpty()) {
        volatile char* p = text.GetBuffer(text.GetLength());
        for (int i = 0; i < text.GetLength(); i++)
            p[i] = '\0';
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

// A message box of the dialog, with the caption it names.
void Refuse(CDataExchange* pDX, UINT nIDPrompt, const CString& strCaption)
{
    const CString text = LoadDialogString(nIDPrompt);
    pDX->m_pDlgWnd->MessageBox(text, strCaption.IsEmpty() ? NULL : (LPCSTR)strCaption, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

} // namespace

LONG Encrypt(const CString& strPassword)
{
    // Each character, as a signed byte, weighted by the square of its
    // place, in the low 24 bits; the length, never 0 for a text, above.
    const int length = strPassword.GetLength();
    if (length == 0)
        return 0;
    DWORD sum = 0;
    for (int i = 0; i < length; i++) {
        const int weight = (i + 1) * (i + 1);
        sum += (DWORD)((int)(signed char)strPassword[i] * weight);
    }
    const DWORD lengthByte = (DWORD)((length - 1) % 127 + 1);
    return (LONG)((lengthByte << 24) | (sum & 0x00FFFFFF));
}

CPassDlg::CPassDlg(CWnd* pParent) : CDialog(IDD_PASSWORD, pParent), m_nMode(1)
{
    m_strTitle = LoadDialogString(IDS_ENTER_NEW_PASSWORD);
}

BOOL CPassDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PASSWORD_ENTERED)->EnableWindow(m_nMode != 2);
    GetDlgItem(IDC_PASSWORD_NEW)->EnableWindow(m_nMode != 1);
    GetDlgItem(IDC_PASSWORD_CONFIRM)->EnableWindow(m_nMode != 1);
    SetWindowText(m_strTitle);
    return TRUE;
}

void CPassDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD_CONFIRM, m_strConfirm);
    DDX_Text(pDX, IDC_PASSWORD_NEW, m_strNew);
    DDX_Text(pDX, IDC_PASSWORD_ENTERED, m_strEntered);
    if (m_nMode == 3 && pDX->m_bSaveAndValidate && m_strEntered != m_strPassword)
        Refuse(pDX, IDS_INCORRECT_PASSWORD, m_strTitle);
    if ((m_nMode == 2 || m_nMode == 3) && m_strNew != m_strConfirm)
        Refuse(pDX, IDS_PASSWORDS_DIFFER, m_strTitle);
}

CEnterPasswordDlg::CEnterPasswordDlg(CWnd* pParent) : CDialog(IDD_ENTER_PASSWORD, pParent), m_nStoredPassword(0) {}

BOOL CEnterPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_ENTER_PASSWORD_PROMPT, m_strPrompt);
    return TRUE;
}

void CEnterPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ENTER_PASSWORD_EDIT, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, kMaxMemoryPassword);
    if (pDX->m_bSaveAndValidate && m_nStoredPassword != 0 && Encrypt(m_strPassword) != m_nStoredPassword)
        Refuse(pDX, IDS_TM_PASSWORD_WRONG, m_strTitle);
}

void CEnterPasswordDlg::OnOK()
{
    CDialog::OnOK();
    // The caller learns only that it matched; the text is not kept.
    Wipe(m_strPassword);
}

CSetPasswordDlg::CSetPasswordDlg(CWnd* pParent) : CDialog(IDD_SET_PASSWORD, pParent), m_nPassword(0) {}

BOOL CSetPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_OLD_TM_PASSWORD)->EnableWindow(m_nPassword != 0);
    GetDlgItem(IDC_OLD_TM_PASSWORD_LABEL)->EnableWindow(m_nPassword != 0);
    return TRUE;
}

void CSetPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OLD_TM_PASSWORD, m_strOld);
    DDV_MaxChars(pDX, m_strOld, kMaxMemoryPassword);
    DDX_Text(pDX, IDC_NEW_TM_PASSWORD, m_strNew);
    DDV_MaxChars(pDX, m_strNew, kMaxMemoryPassword);
    DDX_Text(pDX, IDC_CONFIRM_TM_PASSWORD, m_strConfirm);
    DDV_MaxChars(pDX, m_strConfirm, kMaxMemoryPassword);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (m_nPassword != 0 && Encrypt(m_strOld) != m_nPassword)
        Refuse(pDX, IDS_TM_OLD_PASSWORD_WRONG, CString());
    if (m_strNew != m_strConfirm)
        Refuse(pDX, IDS_TM_NEW_PASSWORDS_DIFFER, CString());
}

void CSetPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_nPassword = Encrypt(m_strNew);
    // Only the number is wanted from here on.
    Wipe(m_strOld);
    Wipe(m_strNew);
    Wipe(m_strConfirm);
    EndDialog(IDOK);
}
