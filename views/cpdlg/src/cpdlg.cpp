// The code-page dialog: the catalogue's code pages that can be converted,
// sorted by description, each row carrying its code page.
#include "views/cpdlg.h"

#include "K63Ext/resource.h"
#include "textcore/cpcatalogue.h"
#include "textcore/zefconv.h"

BEGIN_MESSAGE_MAP(CCPDlg, CDialog)
END_MESSAGE_MAP()

CCPDlg::CCPDlg(CWnd* parent, DWORD codePage)
    : CDialog(IDD, parent), m_nSelCodePage(0), m_nCodePage(codePage)
{
}

void CCPDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CODEPAGE, m_codePages);
    DDX_CBString(pDX, IDC_CODEPAGE, m_strCodePage);
}

BOOL CCPDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // "Code Page:" followed by the current code page in parentheses.
    CString label;
    GetDlgItemText(IDC_CODEPAGE_LABEL, label);
    CString number;
    number.Format("(%d)", m_nCodePage);
    SetDlgItemText(IDC_CODEPAGE_LABEL, label + number);

    InitCodePageTable();
    for (const CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; entry++) {
        if (!zefIsValidCodePage(entry->uiCodePage))
            continue;
        const int index = m_codePages.AddString(entry->lpszDescription);
        m_codePages.SetItemData(index, entry->uiCodePage);
    }
    return TRUE;
}

void CCPDlg::OnOK()
{
    CDialog::OnOK();
    m_nSelCodePage = 0;
    const int index = m_codePages.GetCurSel();
    if (index != CB_ERR)
        m_nSelCodePage = (UINT)m_codePages.GetItemData(index);
}
