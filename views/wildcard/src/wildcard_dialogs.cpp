// The wildcard search dialogs.
#include "views/wildcarddlg.h"

#include "dialogs_editor.h"
#include "textcore/cmnsettings.h"
#include "views/dialog_strings.h"

#include <cstdlib>
#include <sys/stat.h>

BEGIN_MESSAGE_MAP(CTdosWildcardDlg, CDialog)
    ON_BN_CLICKED(IDC_WILD_BROWSE, OnBrowse)
    ON_EN_CHANGE(IDC_WILD_LOOK_IN, OnChangeLookIn)
END_MESSAGE_MAP()

namespace {

// Runs as the browse dialog's callback; lpData is the pointer OnBrowse stored in info.lParam, and
// TRUE in BFFM_SETSELECTION says it is a path string rather than an item list.
int PreselectFolder(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    // The folder of the edit first; the current folder shown as the user moves.
    if (uMsg == BFFM_INITIALIZED && lpData != 0)
        ::SendMessageA(hWnd, BFFM_SETSELECTION, TRUE, lpData);
    else if (uMsg == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        // An item without a file system path makes the call fail, and the status text then stays
        // as it was.
        if (::SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            ::SendMessageA(hWnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace

CTdosWildcardDlg::CTdosWildcardDlg(CWnd* pParent) : CTdosWildcardDlg(IDD_TDOS_WILDCARD, IDS_WILD_FOLDER_TITLE, pParent) {}

CTdosWildcardDlg::CTdosWildcardDlg(UINT nIDTemplate, UINT nIDBrowseTitle, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_bSubfolders(FALSE), m_nIDBrowseTitle(nIDBrowseTitle)
{
}

void CTdosWildcardDlg::LoadSettings()
{
    m_strLookIn = GetCmnSettingsString("strTdosEWildLookIn", "");
    m_strSearch = GetCmnSettingsString("strTdosEWildSearch", "");
    m_bSubfolders = GetCmnSettingsInt("bSearchSubfolders", 0);
}

void CTdosWildcardDlg::SaveSettings()
{
    WriteCmnSettingsString("strTdosEWildLookIn", m_strLookIn);
    WriteCmnSettingsString("strTdosEWildSearch", m_strSearch);
    WriteCmnSettingsInt("bSearchSubfolders", m_bSubfolders);
}

void CTdosWildcardDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WILD_LOOK_IN, m_strLookIn);
    DDX_Text(pDX, IDC_WILD_SEARCH, m_strSearch);
    DDX_Check(pDX, IDC_WILD_SUBFOLDERS, m_bSubfolders);
}

BOOL CTdosWildcardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has already filled the controls from the members as the caller left them, so
    // the loaded values need a second transfer, and OK is judged only after it.
    LoadSettings();
    UpdateData(FALSE);
    UpdateOkButton();
    return TRUE;
}

void CTdosWildcardDlg::UpdateOkButton()
{
    UpdateData(TRUE);
    struct stat info;
    // An empty edit is ruled out before stat is asked, so OK is disabled for it and for a path
    // that stat cannot find.
    const BOOL bExists = !m_strLookIn.IsEmpty() && ::stat(m_strLookIn, &info) == 0;
    GetDlgItem(IDOK)->EnableWindow(bExists);
}

void CTdosWildcardDlg::OnChangeLookIn()
{
    UpdateOkButton();
}

void CTdosWildcardDlg::OnBrowse()
{
    UpdateData(TRUE);
    char name[MAX_PATH] = "";
    const CString title = LoadDialogString(m_nIDBrowseTitle);
    BROWSEINFO info{};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = name;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = &PreselectFolder;
    info.lParam = reinterpret_cast<LPARAM>((LPCSTR)m_strLookIn);
    LPITEMIDLIST list = ::SHBrowseForFolderA(&info);
    // NULL means the user cancelled: the edit and the stored folder stay as they are.
    if (list == NULL)
        return;
    char path[MAX_PATH] = "";
    if (::SHGetPathFromIDListA(list, path)) {
        // Setting the edit's text raises EN_CHANGE, so OnChangeLookIn rereads the controls and
        // sets the OK button; nothing more is needed here.
        SetDlgItemText(IDC_WILD_LOOK_IN, path);
        WriteCmnSettingsString("DefTdosWildDir", path);
    }
    std::free(list);
}

void CTdosWildcardDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // EndDialog only ends the modal loop; the members filled by UpdateData remain, and
    // SaveSettings writes from them.
    EndDialog(IDOK);
    SaveSettings();
}

CAddWildcardDlg::CAddWildcardDlg(CWnd* pParent)
    : CTdosWildcardDlg(IDD_ADD_WILDCARD, IDS_ADD_WILD_FOLDER_TITLE, pParent)
{
}

// Leaves m_strSearch alone, so the pattern the caller set before DoModal is the one shown.
void CAddWildcardDlg::LoadSettings()
{
    m_strLookIn = GetCmnSettingsString("FSWildLookIn", "");
    m_bSubfolders = GetCmnSettingsInt("FSSearchSubfolders", 0);
}

void CAddWildcardDlg::SaveSettings()
{
    WriteCmnSettingsString("FSWildLookIn", m_strLookIn);
    WriteCmnSettingsInt("FSSearchSubfolders", m_bSubfolders);
}
