// The progress window of the memory's long operations.
#include "tmserver/tmprogressdlg.h"

#include "afx/resdata.h"
#include "K63TM/resource.h"

namespace {

// Builds the progress dialog and plugs it into the engine as its window factory. After
// TMInstallProgressWindow, a request for a progress window makes a CTMProgressDialog whose window
// already exists; the caller owns the object, and deleting it destroys the window. If the window
// cannot be made, the object is deleted here and NULL returned.
ITMProgressWindow* CreateProgressWindow()
{
    auto* pDialog = new CTMProgressDialog;
    if (!pDialog->Create()) {
        delete pDialog;
        return NULL;
    }
    return pDialog;
}

} // namespace

BEGIN_MESSAGE_MAP(CTMProgressDialog, CDialog)
END_MESSAGE_MAP()

CTMProgressDialog::CTMProgressDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CTMProgressDialog::~CTMProgressDialog()
{
    // The handle is null if Create failed or the window was destroyed earlier.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CTMProgressDialog::Create()
{
    // The template is the server's own, wherever the client's resources are.
    const HINSTANCE hModule = AfxThisModule();
    HRSRC hResource = ::FindResourceA(hModule, MAKEINTRESOURCEA(IDD), RT_DIALOG);
    if (hResource == NULL)
        return FALSE;
    const auto* lpTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(hModule, hResource)));
    CWnd* pParent = m_pParentWnd != NULL ? m_pParentWnd : CWnd::GetActiveWindow();
    return CreateDlgIndirect(lpTemplate, pParent, hModule);
}

BOOL CTMProgressDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    // The low word is the minimum and the high word the maximum, so SetPos can pass its 0 to 100
    // unchanged.
    SendDlgItemMessage(IDC_TM_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    return TRUE;
}

void CTMProgressDialog::SetText(LPCSTR lpszText)
{
    SetDlgItemText(IDC_TM_PROGRESS_TEXT, lpszText);
}

void CTMProgressDialog::SetPos(int nPos)
{
    SendDlgItemMessage(IDC_TM_PROGRESS_BAR, PBM_SETPOS, (WPARAM)nPos);
}

void TMInstallProgressWindow()
{
    TMSetProgressWindowFactory(&CreateProgressWindow);
}
