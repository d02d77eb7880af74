// The file type selector and the file selector.
#include "views/fileselectdlg.h"

#include "dialogs_files.h"
#include "document/mtclient.h"
#include "textcore/cmnsettings.h"
#include "views/dialog_strings.h"
#include "views/wildcarddlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// These handlers also serve CFileSelectorDlg: its map names this class as its base, so messages it
// does not list are looked up here.
BEGIN_MESSAGE_MAP(CFileTypeSelectorDlg, CDialog)
    ON_BN_CLICKED(IDC_FILE_OPTIONS, OnFileOptionsButton)
    ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnSelchangeFileType)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFileSelectorDlg, CFileTypeSelectorDlg)
    ON_COMMAND(ID_FILE_TREE_UNDO, OnFileTreeUndo)
    ON_WM_DROPFILES()
    ON_BN_CLICKED(IDC_FILES_ADD_SELECTION, OnAddSelection)
    ON_BN_CLICKED(IDC_FILES_REMOVE, OnRemoveSelection)
    ON_BN_CLICKED(IDC_FILES_ADD_WILD, OnAddWild)
    ON_BN_CLICKED(IDC_FILES_CLEAR, OnClearFtree)
    ON_NOTIFY(TVN_KEYDOWN, IDC_FILES_TREE, OnKeydownFileTree)
END_MESSAGE_MAP()

namespace {

// The file dialog's name buffer: room for many chosen files.
constexpr DWORD FILE_NAMES_BUFFER = 30720;

// Two settings keep the last chosen type of the two kinds of dialog apart, as type -2 exists only
// with FSF_TRANSLATION_FILES.
const char* TypeSetting(long nFlags)
{
    return (nFlags & FSF_TRANSLATION_FILES) ? "AltDefFilterType" : "DefFilterType";
}

// stat follows symbolic links, so a link to a readable regular file passes. Folders, missing paths
// and an empty path fail.
bool IsReadableFile(const char* lpszPath)
{
    struct stat info;
    return ::stat(lpszPath, &info) == 0 && S_ISREG(info.st_mode) && ::access(lpszPath, R_OK) == 0;
}

} // namespace

// CFileTypeSelectorDlg

CFileTypeSelectorDlg::CFileTypeSelectorDlg(IK63FLTObj* pFilter, CFilterTypeList* pTypes, long nFlags, CWnd* pParent)
    : CFileTypeSelectorDlg(IDD_FILE_TYPE_SELECTOR, pFilter, pTypes, nFlags, pParent)
{
}

// m_nType is an index into pTypes from 0 up; -1 is the OpenTag type and -2 the translation type.
// m_nFirstType counts the fixed rows before the filter types, so a combo row is always m_nType +
// m_nFirstType. The filter and the type list are not owned and must outlive the dialog.
CFileTypeSelectorDlg::CFileTypeSelectorDlg(UINT nIDTemplate, IK63FLTObj* pFilter, CFilterTypeList* pTypes,
                                           long nFlags, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nFlags(nFlags), m_nFirstType((nFlags & FSF_TRANSLATION_FILES) ? 2 : 1),
      m_pTypes(pTypes), m_pFilter(pFilter)
{
    // The default is the first row either way: -2 + 2 and -1 + 1 are both 0.
    m_nType = GetCmnSettingsInt(TypeSetting(nFlags), (nFlags & FSF_TRANSLATION_FILES) ? -2 : -1);
}

// The type is stored however the dialog was closed, Cancel included.
CFileTypeSelectorDlg::~CFileTypeSelectorDlg()
{
    WriteCmnSettingsInt(TypeSetting(m_nFlags), m_nType);
}

void CFileTypeSelectorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_TYPE, m_cbFileType);
}

BOOL CFileTypeSelectorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillTypeList();
    EnableButtons();
    return TRUE;
}

// The rows must be added in this order, and the fixed ones must number m_nFirstType, or rows and
// types no longer match. With translation files the first filter type is row 2, otherwise row 1.
void CFileTypeSelectorDlg::FillTypeList()
{
    m_cbFileType.ResetContent();
    if (m_nFlags & FSF_TRANSLATION_FILES)
        m_cbFileType.AddString(LoadDialogString(IDS_TYPE_TRANSLATION));
    m_cbFileType.AddString(LoadDialogString(IDS_TYPE_OPENTAG));
    if (m_pTypes != NULL)
        for (POSITION pos = m_pTypes->GetHeadPosition(); pos != NULL;)
            m_cbFileType.AddString(m_pTypes->GetNext(pos).m_strName);
    m_cbFileType.SetCurSel(m_nType + m_nFirstType);
}

// Returns NULL for the two built-in types and for a stored index past the end of the list.
// Otherwise the pointer leads into m_pTypes and holds only while that element exists.
FilterTypes* CFileTypeSelectorDlg::ChosenType()
{
    if (m_pTypes == NULL || m_nType < 0)
        return NULL;
    POSITION pos = m_pTypes->FindIndex(m_nType);
    return pos != NULL ? &m_pTypes->GetAt(pos) : NULL;
}

void CFileTypeSelectorDlg::EnableButtons()
{
    UpdateData(TRUE);
    m_cbFileType.EnableWindow(TRUE);
    const FilterTypes* pType = ChosenType();
    GetDlgItem(IDC_FILE_OPTIONS)->EnableWindow(pType != NULL && pType->m_bHasOptions);
}

void CFileTypeSelectorDlg::OnSelchangeFileType()
{
    const int nSel = m_cbFileType.GetCurSel();
    // With translation files, rows 0, 1 and 2 become types -2, -1 and 0. No selection counts as
    // -1.
    m_nType = nSel < 0 ? -1 : nSel - m_nFirstType;
    EnableButtons();
}

void CFileTypeSelectorDlg::OnFileOptionsButton()
{
    const FilterTypes* pType = ChosenType();
    if (m_pFilter == NULL || pType == NULL)
        return;
    long result = 0;
    m_pFilter->ShowOptions(pType->m_strFileType, &result);
}

// CFileSelectorDlg

CFileSelectorDlg::CFileSelectorDlg(IK63FLTObj* pFilter, CFilterTypeList* pTypes, long nFlags, CWnd* pParent)
    : CFileTypeSelectorDlg(IDD_FILE_SELECTOR, pFilter, pTypes, nFlags, pParent), m_fileList(10), m_hAccel(NULL)
{
    m_strDir = GetCmnSettingsString("DefSourceFileDir", "");
}

CFileSelectorDlg::~CFileSelectorDlg()
{
    WriteCmnSettingsString("DefSourceFileDir", m_strDir);
}

void CFileSelectorDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileTypeSelectorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILES_TREE, m_treeFiles);
}

// Calls CDialog directly rather than the parent class, whose version would run EnableButtons too
// early. The group's title must be read first, because EnableButtons replaces it with text that
// includes the file count.
BOOL CFileSelectorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const LPCSTR lpszAccel = MAKEINTRESOURCEA(IDR_FILE_SELECTOR);
    m_hAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszAccel, RT_ACCELERATOR), lpszAccel);
    GetDlgItemText(IDC_FILES_GROUP, m_strListTitle);
    FillTypeList();
    DragAcceptFiles(TRUE);
    EnableButtons();
    return TRUE;
}

// Accelerators are tried before the dialog's own key handling; TRUE means that the message is used
// up.
BOOL CFileSelectorDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_hAccel != NULL && ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// The count is taken afresh from the tree's root, so each handler that changes the tree ends with
// this call.
void CFileSelectorDlg::EnableButtons()
{
    CFileTypeSelectorDlg::EnableButtons();
    CString strTitle;
    strTitle.Format(LoadDialogString(IDS_FILES_ADDED), (LPCSTR)m_strListTitle, m_treeFiles.GetFileCount(TVI_ROOT));
    SetDlgItemText(IDC_FILES_GROUP, strTitle);
}

// Joins the chosen type's patterns with semicolons for the wildcard dialog, leaving out "*.*". For
// "Text|*.txt|All|*.*||" the odd fields are "*.txt", "*.*" and an empty one, so the result is
// "*.txt".
CString CFileSelectorDlg::TypePatterns()
{
    if (m_nType == -1)
        return "*.otf";
    if (m_nType == -2)
        return "*.duv";
    const FilterTypes* pType = ChosenType();
    if (pType == NULL)
        return CString();
    // Every second field of "name|patterns|name|patterns||".
    CString strPatterns;
    const CString& strFilter = pType->m_strFilter;
    int nField = 0;
    int start = 0;
    // A start equal to the length still reads the last, possibly empty, field. Its end is then the
    // length, and end + 1 stops the loop.
    while (start <= strFilter.GetLength()) {
        int end = strFilter.Find('|', start);
        if (end < 0)
            end = strFilter.GetLength();
        const CString strField = strFilter.Mid(start, end - start);
        if (nField % 2 == 1 && !strField.IsEmpty() && strField != "*.*") {
            if (!strPatterns.IsEmpty())
                strPatterns += ";";
            strPatterns += strField;
        }
        nField++;
        start = end + 1;
    }
    return strPatterns;
}

void CFileSelectorDlg::OnAddSelection()
{
    CString strFilter;
    if (m_nType == -1)
        strFilter = LoadDialogString(IDS_OPENTAG_FILTER);
    else if (m_nType == -2)
        strFilter = LoadDialogString(IDS_TRANSLATION_FILTER);
    else if (const FilterTypes* pType = ChosenType())
        strFilter = pType->m_strFilter;
    CFileDialog dialog(TRUE, NULL, NULL,
                       OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       strFilter, this);
    // This buffer replaces the dialog's own for a large multiple selection. GetNextPathName reads
    // the names from it after DoModal, so it must live until the loop below is done.
    std::vector<char> names(FILE_NAMES_BUFFER, '\0');
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = FILE_NAMES_BUFFER;
    dialog.m_ofn.lpstrInitialDir = m_strDir.IsEmpty() ? NULL : (LPCSTR)m_strDir;
    if (dialog.DoModal() == IDOK) {
        // Done only after OK, so cancelling leaves the undo state alone.
        m_treeFiles.ClearUndo();
        CString strLast;
        for (POSITION pos = dialog.GetStartPosition(); pos != NULL;) {
            strLast = dialog.GetNextPathName(pos);
            m_treeFiles.AddFilePath(strLast, 0, 0);
        }
        const int slash = strLast.ReverseFind('/');
        // "/home/a/b.txt" stores "/home/a". A file directly under the root has its slash at 0 and
        // leaves the remembered folder as it was, as does an empty path.
        if (slash > 0) {
            m_strDir = strLast.Left(slash);
            WriteCmnSettingsString("DefSourceFileDir", m_strDir);
        }
    }
    EnableButtons();
}

void CFileSelectorDlg::OnAddWild()
{
    CAddWildcardDlg dialog(this);
    // The chosen type only suggests the patterns; the search uses what the dialog holds after OK.
    dialog.m_strSearch = TypePatterns();
    if (dialog.DoModal() == IDOK) {
        BeginWaitCursor();
        m_treeFiles.ClearUndo();
        m_treeFiles.AddWildSub(dialog.m_strLookIn, dialog.m_strSearch, dialog.m_bSubfolders);
        EndWaitCursor();
    }
    EnableButtons();
}

void CFileSelectorDlg::OnRemoveSelection()
{
    // Unlike adding and clearing, removal does not call ClearUndo first.
    m_treeFiles.DeleteSelection();
    EnableButtons();
}

void CFileSelectorDlg::OnClearFtree()
{
    m_treeFiles.ClearUndo();
    m_treeFiles.DeleteAllItems();
    EnableButtons();
}

void CFileSelectorDlg::OnFileTreeUndo()
{
    m_treeFiles.DoUndo();
    EnableButtons();
}

void CFileSelectorDlg::OnKeydownFileTree(NMHDR*, LRESULT* pResult)
{
    EnableButtons();
    *pResult = 0;
}

void CFileSelectorDlg::OnDropFiles(HDROP hDropInfo)
{
    m_treeFiles.ClearUndo();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < nFiles; i++) {
        // The buffer starts empty for each file, so a name that cannot be fetched fails the
        // readable check and is skipped.
        char path[4096] = "";
        ::DragQueryFileA(hDropInfo, i, path, sizeof path);
        // Folders and files that cannot be read are left out.
        if (IsReadableFile(path))
            m_treeFiles.AddFilePath(path, 0, 0);
    }
    // The base handler gets the handle while it is still valid, so DragFinish has to come after
    // it.
    CDialog::OnDropFiles(hDropInfo);
    // The drop's memory is the receiver's to free.
    ::DragFinish(hDropInfo);
    EnableButtons();
}

// CDialog::OnOK ends the modal loop but does not yet destroy the window, so the tree can still be
// read. The list is emptied first so that a second run does not add to the old result; after
// Cancel it is not touched.
void CFileSelectorDlg::OnOK()
{
    EnableButtons();
    CDialog::OnOK();
    m_fileList.RemoveAll();
    m_treeFiles.GetFileList(m_fileList, TVI_ROOT);
}
