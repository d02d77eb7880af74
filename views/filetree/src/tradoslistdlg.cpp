// The Trados list export dialog.
#include "views/tradoslistdlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "afxui/commdlg.h"
#include "dialogs_files.h"
#include "document/substdocload.h"
#include "exchange.h"
#include "tradoslist.h"
#include "exchange/otfdocument.h"
#include "exchange/tradosexport.h"
#include "textcore/cmnsettings.h"
#include "textcore/languages.h"
#include "textcore/zfile.h"
#include "views/dialog_strings.h"
#include "views/wildcarddlg.h"

// Collects the documents of one language pair for a Trados list, and the name of the list file.
// The handlers go through Refresh, which reads the controls into the members, hands the current
// pair and extension to the tree and sets which controls are enabled. Files from the file dialog,
// the wildcard search and drops enter the tree by AddFilePath, which calls AdmitDocument with the
// key of the pair; refused files are counted and reported. OnOK stores the settings and copies the
// tree into m_fileList.
BEGIN_MESSAGE_MAP(CTradosListExportDlg, CDialog)
    ON_COMMAND(ID_FILE_TREE_UNDO, OnUndo)
    ON_WM_DROPFILES()
    ON_BN_CLICKED(IDC_FILES_ADD_SELECTION, OnAddSelection)
    ON_BN_CLICKED(IDC_FILES_ADD_WILD, OnAddWild)
    ON_BN_CLICKED(IDC_FILES_CLEAR, OnClearAll)
    ON_BN_CLICKED(IDC_TLE_BROWSE, OnBrowse)
    ON_NOTIFY(TVN_KEYDOWN, IDC_TLE_TREE, OnTreeKeyDown)
    ON_CBN_SELCHANGE(IDC_TLE_SOURCE, OnChanged)
    ON_CBN_SELCHANGE(IDC_TLE_TARGET, OnChanged)
    ON_EN_CHANGE(IDC_TLE_FILE, OnChanged)
END_MESSAGE_MAP()

namespace {

// The file dialog's name buffer: room for many chosen files.
constexpr DWORD kFileNamesBuffer = 30720;
constexpr const char* kDocumentExt = ".duv";

bool IsReadableFile(const char* lpszPath)
{
    struct stat info;
    return ::stat(lpszPath, &info) == 0 && S_ISREG(info.st_mode) && ::access(lpszPath, R_OK) == 0;
}

// The code kept as the selected item's data; empty without a selection.
CString SelectedCode(CComboBox& box, CString& name)
{
    const int sel = box.GetCurSel();
    if (sel < 0) {
        name.Empty();
        return CString();
    }
    box.GetLBText(sel, name);
    // The item data is the index in LanguageTable, so the lookup holds whatever order the box
    // shows its items in.
    return LanguageTable[box.GetItemData(sel)].lpszCode;
}

void FillLanguages(CComboBox& box, const CString& chosen)
{
    for (int i = 0; LanguageTable[i].lpszCode != NULL; i++) {
        // AddString returns the place where the text landed, which in a sorted box need not be i,
        // so the table index is attached to that place.
        const int index = box.AddString(LanguageTable[i].lpszDescription);
        box.SetItemData(index, (DWORD_PTR)i);
    }
    // The chosen language is a description, the form in which OnOK stores it; one that is not in
    // the table leaves nothing selected.
    const int found = chosen.IsEmpty() ? CB_ERR : box.FindStringExact(-1, chosen);
    if (found != CB_ERR)
        box.SetCurSel(found);
}

} // namespace

CTradosListExportDlg::CTradosListExportDlg(CWnd* pParent) : CDialog(IDD_TRADOS_LIST_EXPORT, pParent), m_fileList(10) {}

// Callback of the tree: 1 admits the file, 0 refuses it. pKey is the address of m_strKey. The
// languages have to match the key exactly and in order, so with the key "A+B" a document from B to
// A is refused.
int CTradosListExportDlg::AdmitDocument(const char* lpszPath, void* pKey)
{
    const CString& key = *static_cast<const CString*>(pKey);
    CK63SubstDoc doc;
    // A file that is no document is simply not listed.
    if (!LoadSubstDocQuietly(doc, lpszPath))
        return 0;
    if (doc.m_strSourceLang + "+" + doc.m_strTargetLang != key)
        return 0;
    CString message;
    return CheckTradosFormat(doc.OTFView(), message) ? 1 : 0;
}

void CTradosListExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TLE_SOURCE, m_cbSource);
    DDX_Control(pDX, IDC_TLE_TARGET, m_cbTarget);
    DDX_Control(pDX, IDC_TLE_TREE, m_tree);
    DDX_Text(pDX, IDC_TLE_FILE, m_strFile);
}

BOOL CTradosListExportDlg::OnInitDialog()
{
    // Set before the base class call, because that call moves the members into the controls.
    m_strFile = GetCmnSettingsString("strExpTdosTreeFile", "");
    CDialog::OnInitDialog();
    // Refresh overwrites this title with the count of files, so the plain text is saved before the
    // first Refresh.
    GetDlgItemText(IDC_FILES_GROUP, m_strGroupTitle);
    const LPCSTR lpszAccel = MAKEINTRESOURCEA(IDR_FILE_SELECTOR);
    m_hAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszAccel, RT_ACCELERATOR), lpszAccel);
    DragAcceptFiles(TRUE);
    FillLanguages(m_cbSource, GetCmnSettingsString("DefTdosESrcLang", ""));
    FillLanguages(m_cbTarget, GetCmnSettingsString("DefTdosETransLang", ""));
    Refresh();
    return TRUE;
}

BOOL CTradosListExportDlg::PreTranslateMessage(MSG* pMsg)
{
    // A modal dialog does not translate accelerators by itself; here the undo key becomes the
    // command ID_FILE_TREE_UNDO and reaches OnUndo.
    if (m_hAccel != NULL && ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CTradosListExportDlg::Refresh()
{
    UpdateData(TRUE);
    m_strSourceCode = SelectedCode(m_cbSource, m_strSourceName);
    m_strTargetCode = SelectedCode(m_cbTarget, m_strTargetName);
    m_strKey = m_strSourceCode + "+" + m_strTargetCode;
    // The tree gets the address of m_strKey and passes it on at each check, so files are judged by
    // the pair of the latest Refresh.
    m_tree.SetFileCheckCallback(&CTradosListExportDlg::AdmitDocument, &m_strKey);
    m_tree.SetFileCheckExt(kDocumentExt);

    const bool pairChosen =
        !m_strSourceName.IsEmpty() && !m_strTargetName.IsEmpty() && m_strSourceName != m_strTargetName;
    GetDlgItem(IDC_FILES_ADD_WILD)->EnableWindow(pairChosen);
    GetDlgItem(IDC_FILES_ADD_SELECTION)->EnableWindow(pairChosen);
    const int files = m_tree.GetFileCount(TVI_ROOT);
    const bool listed = m_tree.GetCount() > 0;
    GetDlgItem(IDOK)->EnableWindow(listed && !m_strFile.IsEmpty());
    GetDlgItem(IDC_FILES_CLEAR)->EnableWindow(listed);
    // The pair is fixed while documents of it are listed.
    m_cbSource.EnableWindow(!listed);
    m_cbTarget.EnableWindow(!listed);
    CString title;
    title.Format(LoadDialogString(IDS_FILES_ADDED), (LPCSTR)m_strGroupTitle, files);
    SetDlgItemText(IDC_FILES_GROUP, title);
}

void CTradosListExportDlg::ReportRejected()
{
    if (m_tree.GetRejectedCount() == 0)
        return;
    CString text;
    text.Format(LoadDialogString(IDS_TLE_REJECTED), m_tree.GetRejectedCount());
    AfxMessageBox(text, MB_ICONINFORMATION);
}

void CTradosListExportDlg::OnAddSelection()
{
    Refresh();
    CFileDialog dialog(TRUE, "*.duv", NULL,
                       OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       LoadDialogString(IDS_TRANSLATION_FILTER), this);
    std::vector<char> names(kFileNamesBuffer, '\0');
    // The dialog writes the chosen names into this larger buffer and GetNextPathName reads them
    // from it, so names has to live until the loop is over.
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kFileNamesBuffer;
    if (dialog.DoModal() == IDOK) {
        m_tree.ClearUndo();
        for (POSITION pos = dialog.GetStartPosition(); pos != NULL;)
            m_tree.AddFilePath(dialog.GetNextPathName(pos), 0, 0);
        ReportRejected();
    }
    Refresh();
}

void CTradosListExportDlg::OnAddWild()
{
    CAddWildcardDlg dialog(this);
    if (dialog.DoModal() == IDOK) {
        BeginWaitCursor();
        Refresh();
        m_tree.ClearUndo();
        m_tree.AddWildSub(dialog.m_strLookIn, dialog.m_strSearch, dialog.m_bSubfolders);
        Refresh();
        EndWaitCursor();
        ReportRejected();
    }
}

void CTradosListExportDlg::OnDropFiles(HDROP hDropInfo)
{
    Refresh();
    m_tree.ClearUndo();
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < nFiles; i++) {
        char path[4096] = "";
        ::DragQueryFileA(hDropInfo, i, path, sizeof path);
        // A dropped folder fails this test, so its contents are not added.
        if (IsReadableFile(path))
            m_tree.AddFilePath(path, 0, 0);
    }
    CDialog::OnDropFiles(hDropInfo);
    ::DragFinish(hDropInfo);
    ReportRejected();
    Refresh();
}

void CTradosListExportDlg::OnClearAll()
{
    // Cleared first, so that m_listRemoved holds just the files of this clearing when OnUndo is
    // called next.
    m_tree.ClearUndo();
    m_tree.DeleteAllItems();
    Refresh();
}

void CTradosListExportDlg::OnUndo()
{
    m_tree.DoUndo();
    Refresh();
}

void CTradosListExportDlg::OnBrowse()
{
    Refresh();
    CFileDialog dialog(FALSE, "txt", m_strFile, OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN,
                       LoadDialogString(IDS_TRADOS_FILTER), this);
    if (dialog.DoModal() == IDOK) {
        m_strBrowsed = dialog.GetPathName();
        m_strFile = m_strBrowsed;
        // The box has to be changed before Refresh, which would otherwise read the old text back
        // into m_strFile.
        SetDlgItemText(IDC_TLE_FILE, m_strFile);
    }
    Refresh();
}

void CTradosListExportDlg::OnTreeKeyDown(NMHDR*, LRESULT* pResult)
{
    // The tree deletes its selection before this notification goes out, so the count is right
    // after Delete was pressed.
    Refresh();
    *pResult = 0;
}

void CTradosListExportDlg::OnChanged()
{
    Refresh();
}

void CTradosListExportDlg::OnOK()
{
    Refresh();
    if (m_strSourceName.IsEmpty() || m_strTargetName.IsEmpty() || m_strSourceName == m_strTargetName) {
        AfxMessageBox(LoadDialogString(IDS_TLE_NEED_LANGUAGES), MB_ICONEXCLAMATION);
        return;
    }
    // The Browse dialog asked already for the file it chose.
    if (::access(m_strFile, F_OK) == 0 && m_strFile.CompareNoCase(m_strBrowsed) != 0
        && AfxMessageBox(LoadDialogString(IDS_TLE_OVERWRITE), MB_YESNO) != IDYES)
        return;
    CDialog::OnOK();
    WriteCmnSettingsString("DefTdosESrcLang", m_strSourceName);
    WriteCmnSettingsString("DefTdosETransLang", m_strTargetName);
    WriteCmnSettingsString("strExpTdosTreeFile", m_strFile);
    // The window lasts until DoModal returns, so the tree can still be read here; after that the
    // caller has only m_fileList.
    m_fileList.RemoveAll();
    m_tree.GetFileList(m_fileList, TVI_ROOT);
}
