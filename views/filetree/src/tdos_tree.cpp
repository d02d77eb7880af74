// The file tree: folders as branches, files as leaves, each level sorted.
// Paths are the system's: folders separated by slashes from the root, so
// the top items are the root's folders and a leaf's path is "/" followed
// by the texts from the top item down. Names are compared exactly, as the
// file system does: two files whose names differ only in case are two.
#include "views/tdostree.h"

#include "dialogs_files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

// Keeps a tree of file paths, one branch per folder and one leaf per file, with an undo record of
// the latest batch of changes. Single paths, wildcard searches and undo go through AddFilePath,
// which checks the path, finds or builds its folders and notes the change. The undo lists hold
// full paths, not handles, so they stay usable after items are deleted. A caller starts each batch
// with ClearUndo; DoUndo takes the batch back and, called again, repeats it. An item without
// children counts as a file, so an emptied folder has to be deleted at once.
BEGIN_MESSAGE_MAP(CTdosTreeCtrl, CTreeCtrl)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int IMAGE_FOLDER = 0;
constexpr int IMAGE_FOLDER_SELECTED = 1;
constexpr int IMAGE_FILE = 2;

// The folders and the name of a path.
std::vector<CString> SplitPath(const char* lpszPath)
{
    std::vector<CString> parts;
    std::string part;
    for (const char* p = lpszPath; *p != '\0'; p++) {
        if (*p == '/') {
            // Empty parts are dropped, so "//home//a.doc" gives "home" and "a.doc". AddWildSub
            // needs this for the root, where it builds paths that start with two slashes.
            if (!part.empty())
                parts.emplace_back(part.c_str());
            part.clear();
        } else {
            part += *p;
        }
    }
    if (!part.empty())
        parts.emplace_back(part.c_str());
    return parts;
}

// The extension of the last part, with its dot; empty when there is none.
CString ExtensionOf(const CString& strName)
{
    // A dot in front does not start an extension: "notes.txt" gives ".txt", while ".profile" (dot
    // at 0) and "readme" (dot at -1) give an empty string.
    const int dot = strName.ReverseFind('.');
    return dot > 0 ? strName.Mid(dot) : CString();
}

struct Entry {
    std::string name;
    bool folder;
};

// The visible entries of a folder in name order; false when it cannot be
// listed. Hidden entries (a leading dot) count for nothing, as hidden and
// system files do elsewhere.
bool ListFolder(const CString& strFolder, std::vector<Entry>& entries)
{
    // An empty name stands for the root, which fits the paths built below: "" + "/" + name.
    DIR* dir = ::opendir(strFolder.IsEmpty() ? "/" : (LPCSTR)strFolder);
    if (dir == nullptr)
        return false;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = std::string((LPCSTR)strFolder) + "/" + entry->d_name;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))
            entries.push_back(Entry{entry->d_name, S_ISDIR(info.st_mode)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

bool EndsWithNoCase(const CString& strText, const CString& strEnd)
{
    return strText.GetLength() >= strEnd.GetLength() && strText.Right(strEnd.GetLength()).CompareNoCase(strEnd) == 0;
}

} // namespace

CTdosTreeCtrl::CTdosTreeCtrl()
    : m_listAdded(10), m_listRemoved(10), m_pfnCheck(NULL), m_pCheckParam(NULL), m_nRejected(0)
{
}

void CTdosTreeCtrl::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    if (m_imageList.Create(IDB_FILE_TREE, 16, 1, RGB(255, 255, 255)))
        SetImageList(&m_imageList, TVSIL_NORMAL);
}

void CTdosTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The deletion comes before the base class call, because that call sends the parent
    // TVN_KEYDOWN, and a dialog that recounts the files there has to find them already gone.
    if (nChar == VK_DELETE)
        DeleteSelection();
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTdosTreeCtrl::SetFileCheckCallback(FileCheckCallback pfnCheck, void* pParam)
{
    // Only the pointer is kept, so what pParam points to has to live as long as files may be
    // added.
    m_pfnCheck = pfnCheck;
    m_pCheckParam = pParam;
}

void CTdosTreeCtrl::SetFileCheckExt(const char* lpszExt)
{
    // The extension is given with its dot, as ExtensionOf returns it and AddWildSub cuts the first
    // character off. NULL or an empty text lets every extension in.
    m_strCheckExt = lpszExt != NULL ? lpszExt : "";
}

// Starts a new batch. AddFilePath and DeleteAllItems only append to the lists, so without this
// call DoUndo would take back earlier changes too, and the count of rejected files would run on.
void CTdosTreeCtrl::ClearUndo()
{
    m_listAdded.RemoveAll();
    m_listRemoved.RemoveAll();
    m_nRejected = 0;
}

bool CTdosTreeCtrl::IsFile(HTREEITEM hItem)
{
    return hItem != NULL && hItem != TVI_ROOT && !ItemHasChildren(hItem);
}

HTREEITEM CTdosTreeCtrl::FindChild(HTREEITEM hParent, const CString& strName)
{
    HTREEITEM hChild = hParent == TVI_ROOT ? GetRootItem() : GetChildItem(hParent);
    for (; hChild != NULL; hChild = GetNextSiblingItem(hChild)) {
        if (GetItemText(hChild) == strName)
            return hChild;
    }
    return NULL;
}

HTREEITEM CTdosTreeCtrl::InsertFolder(const CString& strName, HTREEITEM hParent)
{
    return InsertItem(strName, IMAGE_FOLDER, IMAGE_FOLDER_SELECTED, hParent, TVI_SORT);
}

void CTdosTreeCtrl::ExpandUp(HTREEITEM hItem)
{
    for (HTREEITEM h = hItem; h != NULL; h = GetParentItem(h))
        Expand(h, TVE_EXPAND);
}

int CTdosTreeCtrl::AddFilePath(const char* lpszPath, long lParam, int bRemove)
{
    if (lpszPath == NULL)
        return 0;
    const std::vector<CString> parts = SplitPath(lpszPath);
    if (parts.empty())
        return 0;
    const CString& strName = parts.back();
    // The extension is compared without case and before the callback, so a file of another type is
    // turned down without being counted in m_nRejected.
    if (!m_strCheckExt.IsEmpty() && ExtensionOf(strName).CompareNoCase(m_strCheckExt) != 0)
        return 0;
    // Removal skips the callback, so a listed file can be taken out even if the check would now
    // refuse it.
    if (!bRemove && m_pfnCheck != NULL && m_pfnCheck(lpszPath, m_pCheckParam) == 0) {
        m_nRejected++;
        return 0;
    }
    HTREEITEM hParent = TVI_ROOT;
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        HTREEITEM hFolder = FindChild(hParent, parts[i]);
        if (hFolder == NULL) {
            if (bRemove)
                return 0;
            hFolder = InsertFolder(parts[i], hParent);
        }
        hParent = hFolder;
    }
    HTREEITEM hFile = FindChild(hParent, strName);
    if (hFile != NULL) {
        // A path that is already listed is not added again, and a folder of this name is not
        // removed as if it were a file.
        if (!bRemove || !IsFile(hFile))
            return 0;
        GetFileList(m_listRemoved, hFile);
        DeleteItem(hFile);
        if (hParent != TVI_ROOT)
            DeleteParentsNoChild(hParent);
        return 1;
    }
    if (bRemove)
        return 0;
    hFile = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, strName, IMAGE_FILE, IMAGE_FILE, 0, 0,
                       (LPARAM)lParam, hParent, TVI_SORT);
    if (hFile == NULL)
        return 0;
    m_listAdded.AddTail(GetFileName(hFile));
    ExpandUp(hFile);
    return 1;
}

void CTdosTreeCtrl::AddWildSub(CString strFolder, CString strPatterns, int bSubfolders)
{
    // Trailing slashes go, so "/tmp//" becomes "/tmp", but "/" stays because the loop stops at one
    // character.
    while (strFolder.GetLength() > 1 && strFolder[strFolder.GetLength() - 1] == '/')
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    std::vector<Entry> entries;
    if (!ListFolder(strFolder, entries))
        return;
    if (bSubfolders) {
        for (const Entry& entry : entries)
            if (entry.folder)
                AddWildSub(strFolder + "/" + entry.name.c_str(), strPatterns, bSubfolders);
    }
    if (strPatterns.IsEmpty())
        strPatterns = m_strCheckExt.IsEmpty() ? CString("*.*") : "*" + m_strCheckExt;
    int start = 0;
    while (start < strPatterns.GetLength()) {
        int end = strPatterns.Find(';', start);
        if (end < 0)
            end = strPatterns.GetLength();
        CString strPattern = strPatterns.Mid(start, end - start);
        start = end + 1;
        if (strPattern.IsEmpty())
            continue;
        // With the extension ".duv", the pattern "duv" becomes "*.duv", "report*" becomes
        // "report*.duv" and "*.duv" stays as it is.
        if (!m_strCheckExt.IsEmpty() && !EndsWithNoCase(strPattern, m_strCheckExt))
            strPattern = strPattern.CompareNoCase(m_strCheckExt.Mid(1)) == 0 ? "*" + m_strCheckExt
                                                                              : strPattern + m_strCheckExt;
        // "*.*" names every file, with or without a dot.
        if (strPattern == "*.*")
            strPattern = "*";
        for (const Entry& entry : entries)
            if (!entry.folder && ::fnmatch(strPattern, entry.name.c_str(), FNM_CASEFOLD) == 0)
                AddFilePath(strFolder + "/" + entry.name.c_str(), 0, 0);
    }
}

void CTdosTreeCtrl::DeleteSelection()
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == NULL)
        return;
    ClearUndo();
    // The paths and the parent are read while the item still exists; after DeleteItem its handle
    // leads nowhere.
    GetFileList(m_listRemoved, hItem);
    HTREEITEM hParent = GetParentItem(hItem);
    DeleteItem(hItem);
    DeleteParentsNoChild(hParent);
}

void CTdosTreeCtrl::DeleteParentsNoChild(HTREEITEM hItem)
{
    // Climbs until a folder still has a child: if "/a/b/x" was the only path, deleting x takes b
    // and then a with it.
    while (hItem != NULL && hItem != TVI_ROOT && !ItemHasChildren(hItem)) {
        HTREEITEM hParent = GetParentItem(hItem);
        DeleteItem(hItem);
        hItem = hParent;
    }
}

void CTdosTreeCtrl::GetFileList(CStringList& list, HTREEITEM hItem)
{
    if (hItem != TVI_ROOT && hItem != NULL && IsFile(hItem)) {
        list.AddTail(GetFileName(hItem));
        return;
    }
    // TVI_ROOT or NULL means the whole tree. The walk goes depth first through the siblings in
    // order, so the files come out in the order shown.
    HTREEITEM hChild = hItem == TVI_ROOT || hItem == NULL ? GetRootItem() : GetChildItem(hItem);
    for (; hChild != NULL; hChild = GetNextSiblingItem(hChild))
        GetFileList(list, hChild);
}

void CTdosTreeCtrl::GetFileParamList(CList<POSITION, POSITION&>& list, HTREEITEM hItem)
{
    if (hItem != TVI_ROOT && hItem != NULL && IsFile(hItem)) {
        POSITION param = reinterpret_cast<POSITION>(GetItemData(hItem));
        if (param != NULL)
            list.AddTail(param);
        return;
    }
    HTREEITEM hChild = hItem == TVI_ROOT || hItem == NULL ? GetRootItem() : GetChildItem(hItem);
    for (; hChild != NULL; hChild = GetNextSiblingItem(hChild))
        GetFileParamList(list, hChild);
}

int CTdosTreeCtrl::GetFileCount(HTREEITEM hItem)
{
    CStringList files;
    GetFileList(files, hItem);
    return (int)files.GetCount();
}

CString CTdosTreeCtrl::GetFileName(HTREEITEM hItem)
{
    CString strPath;
    // Built from the leaf up: "a.doc" in "docs" in "home" grows from "/a.doc" to "/docs/a.doc" to
    // "/home/docs/a.doc". TVI_ROOT or NULL gives an empty path.
    for (HTREEITEM h = hItem; h != NULL && h != TVI_ROOT; h = GetParentItem(h))
        strPath = "/" + GetItemText(h) + strPath;
    return strPath;
}

int CTdosTreeCtrl::DoUndo()
{
    // After three files are added, m_listAdded holds 3 paths. The first call removes them, which
    // fills m_listRemoved; the second finds m_listAdded empty and adds the three back, which fills
    // m_listAdded again.
    if (!m_listAdded.IsEmpty()) {
        m_listRemoved.RemoveAll();
        CStringList added(10);
        added.AddTail(&m_listAdded);
        for (POSITION pos = added.GetHeadPosition(); pos != NULL;)
            AddFilePath(added.GetNext(pos), 0, 1);
        m_listAdded.RemoveAll();
        return 1;
    }
    if (!m_listRemoved.IsEmpty()) {
        m_listAdded.RemoveAll();
        CStringList removed(10);
        removed.AddTail(&m_listRemoved);
        for (POSITION pos = removed.GetHeadPosition(); pos != NULL;)
            AddFilePath(removed.GetNext(pos), 0, 0);
        m_listRemoved.RemoveAll();
        return 1;
    }
    return 0;
}

int CTdosTreeCtrl::DeleteAllItems()
{
    // The paths are noted before the items go. They join what m_listRemoved already holds, so a
    // caller that wants only this clearing undone calls ClearUndo first.
    GetFileList(m_listRemoved, TVI_ROOT);
    return CTreeCtrl::DeleteAllItems();
}
