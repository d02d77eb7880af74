// The new memory file dialog.
#include "views/newtmfiledlg.h"

#include "afxui/filedialog_accept.h"

#include "com/dispatch_driver.h"
#include "dialogs_editor.h"
#include "views/dialog_strings.h"
#include "views/passdlg.h"
#include "win/codepage.h"
#include "win/oleauto.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The memory server's dispatch identifiers of the calls the check makes.
constexpr DISPID kDispidOpen = 1;
constexpr DISPID kDispidClose = 3;
constexpr DISPID kDispidGetPassword = 29;

// The name a memory is checked under: with ".mdb" when it has no extension.
CString MemoryPath(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return path.ReverseFind('.') > slash ? path : path + ".mdb";
}

bool Exists(const CString& path)
{
    struct stat info;
    return ::stat(path, &info) == 0;
}

// The folder of the file can take a new file under another name and
// rename it over the old one.
bool CanReplace(const CString& path)
{
    const int slash = path.ReverseFind('/');
    const CString folder = slash > 0 ? path.Left(slash) : CString(slash == 0 ? "/" : ".");
    return ::access(folder, W_OK) == 0;
}

BSTR ToBstr(const CString& text)
{
    const int units = MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), NULL, 0);
    BSTR bstr = ::SysAllocStringLen(NULL, (UINT)units);
    MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), bstr, units);
    return bstr;
}

int Ask(CWnd* pOwner, UINT nIDText, UINT nType)
{
    return pOwner->MessageBox(LoadDialogString(nIDText), LoadDialogString(IDS_NEW_TM_CAPTION), nType);
}

} // namespace

CNewTMFileDlg::CNewTMFileDlg(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                             LPCSTR lpszFilter, LPCSTR lpszTitle, CWnd* pParentWnd)
    // The dialog asks about an existing file itself (or asks for its
    // password instead), so the file dialog's own question is left out.
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName,
                  (dwFlags | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN) & ~(DWORD)OFN_OVERWRITEPROMPT, lpszFilter,
                  pParentWnd),
      m_pTM(NULL), m_strTitle(lpszTitle != NULL ? lpszTitle : ""), m_bReplaceExisting(FALSE)
{
    if (!m_strTitle.IsEmpty())
        m_ofn.lpstrTitle = m_strTitle;
}

int CNewTMFileDlg::DoModal()
{
    const CString create = LoadDialogString(IDS_NEW_TM_CREATE);
    CFileDialogAcceptText accept(create);
    return CFileDialog::DoModal();
}

BOOL CNewTMFileDlg::OnFileNameOK()
{
    m_bReplaceExisting = FALSE;
    if (CFileDialog::OnFileNameOK())
        return TRUE;
    const CString path = MemoryPath(GetPathName());
    if (!Exists(path))
        return FALSE;

    BOOL bAsk = TRUE;
    if (m_pTM != NULL) {
        // A memory with a password: its password instead of the question.
        BSTR bstrPath = ToBstr(path);
        static const BYTE openParams[] = VTS_PBSTR;
        LONG nOpened = -1;
        m_pTM->InvokeHelper(kDispidOpen, DISPATCH_METHOD, VT_I4, &nOpened, openParams, &bstrPath);
        ::SysFreeString(bstrPath);
        if (nOpened == 0) {
            LONG nPassword = 0;
            m_pTM->InvokeHelper(kDispidGetPassword, DISPATCH_METHOD, VT_I4, &nPassword, NULL);
            BOOL bRefused = FALSE;
            if (nPassword != 0) {
                CEnterPasswordDlg passwordDlg(AfxGetMainWnd());
                passwordDlg.m_strTitle = LoadDialogString(IDS_NEW_TM_PASSWORD_TITLE);
                passwordDlg.m_strPrompt = LoadDialogString(IDS_NEW_TM_PASSWORD_PROMPT);
                passwordDlg.m_nStoredPassword = nPassword;
                bRefused = passwordDlg.DoModal() != IDOK;
                bAsk = FALSE;
            }
            m_pTM->InvokeHelper(kDispidClose, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
            if (bRefused)
                return TRUE;
        }
    }
    if (bAsk && Ask(this, IDS_NEW_TM_OVERWRITE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    if (!CanReplace(path)) {
        Ask(this, IDS_NEW_TM_CANNOT_OVERWRITE, MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    m_bReplaceExisting = TRUE;
    return FALSE;
}

CString CNewTMFileDlg::GetCreationPath() const
{
    if (!m_bReplaceExisting)
        return GetPathName();
    CString pending;
    pending.Format("%s.new-%d.mdb", (LPCSTR)MemoryPath(GetPathName()), (int)::getpid());
    return pending;
}

BOOL CNewTMFileDlg::CommitCreation() const
{
    if (!m_bReplaceExisting)
        return Exists(GetPathName());
    // One rename: the old memory is there until the new one takes its place.
    return std::rename(GetCreationPath(), MemoryPath(GetPathName())) == 0;
}
