/*
 * Keeps a list of file paths, newest first, and mirrors it in the registry and in the File menu.
 * Load fills the list once at start-up; after that, each change made by Add or Remove is written
 * back at once through Save. UpdateMenu rebuilds the menu entries from the list, and an entry's
 * command ID minus the first ID is its index in the list.
 */
#include "recentfiles.h"

#include <cstring>
#include <filesystem>

#include "afxui/afxwin.h"
#include "afxui/winmenu.h"
#include "win/registry.h"

namespace {

const char kListKey[] = "Software\\Zef\\Zef Edit\\Recent File List";

// Value names count from 1 while the list counts from 0, so entry 0 is "File1".
CString EntryName(int n)
{
    CString name;
    name.Format("File%d", n + 1);
    return name;
}

// The menu text of entry n: its number as the access key and the file's
// name (the folder only when the name alone is long).
CString MenuText(int n, const CString& path)
{
    CString shown = path;
    const int slash = path.ReverseFind('/');
    // Paths of up to 40 characters are shown whole. A longer one ending in "/report.duv" becomes
    // ".../report.duv", as Mid keeps the slash.
    if (slash >= 0 && path.GetLength() > 40)
        shown = "..." + path.Mid(slash);
    // A single ampersand would mark an access key, so those in the path are doubled before the
    // number's own is added.
    shown.Replace("&", "&&");
    CString text;
    // The tenth entry gets the key 0, since 10 % 10 is 0.
    text.Format("&%d %s", (n + 1) % 10, static_cast<LPCSTR>(shown));
    return text;
}

} // namespace

CRecentFileList& EditorRecentFiles()
{
    static CRecentFileList list;
    return list;
}

void CRecentFileList::Load()
{
    m_files.clear();
    HKEY hKey = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kListKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    for (int n = 0; n < kSize; ++n) {
        char value[1024] = "";
        // One byte is held back so that the zeroed buffer stays terminated even if the stored text
        // is not.
        DWORD size = sizeof value - 1;
        DWORD type = 0;
        if (RegQueryValueExA(hKey, EntryName(n), NULL, &type, reinterpret_cast<LPBYTE>(value), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ || value[0] == '\0')
            continue;
        // Unusable values were skipped above, so gaps close: with File2 missing, File3 becomes the
        // second entry.
        m_files.emplace_back(value);
    }
    RegCloseKey(hKey);
}

void CRecentFileList::Save() const
{
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kListKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return;
    for (int n = 0; n < kSize; ++n) {
        if (n < GetCount()) {
            const CString& path = m_files[static_cast<size_t>(n)];
            RegSetValueExA(hKey, EntryName(n), 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(path)),
                           static_cast<DWORD>(path.GetLength() + 1));
        } else {
            // Values beyond the list's end are deleted; otherwise a removed entry would come back
            // at the next Load.
            RegDeleteValueA(hKey, EntryName(n));
        }
    }
    RegCloseKey(hKey);
}

void CRecentFileList::Add(const char* pszPath)
{
    if (pszPath == NULL || *pszPath == '\0')
        return;
    // One entry per file, whichever folder was current when it was named.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pszPath, error);
    // The path is normalised as text only, so "a/../b" and "b" match but symbolic links are not
    // resolved. If no absolute path can be made, the path is kept as given.
    const CString path = error ? CString(pszPath) : CString(absolute.lexically_normal().c_str());
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i] == path) {
            m_files.erase(m_files.begin() + static_cast<long>(i));
            break;
        }
    }
    // With the earlier copy erased, inserting at the front moves a known file up instead of
    // listing it twice.
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > static_cast<size_t>(kSize))
        m_files.resize(kSize);
    Save();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_files.erase(m_files.begin() + nIndex);
    Save();
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) const
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Without a menu there is nothing to rebuild, and only the command's enabled state is set.
    if (pMenu == NULL) {
        pCmdUI->Enable(GetCount() > 0);
        return;
    }
    // The entries shown before go; the list's entries take their place.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + kSize; ++id)
        pMenu->DeleteMenu(id, MF_BYCOMMAND);
    const UINT nAt = pCmdUI->m_nIndex;
    if (m_files.empty()) {
        pMenu->InsertMenu(nAt, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
        return;
    }
    for (int n = 0; n < GetCount(); ++n)
        pMenu->InsertMenu(nAt + static_cast<UINT>(n), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + static_cast<UINT>(n),
                          MenuText(n, m_files[static_cast<size_t>(n)]));
    // The menu's own walk goes on after the entries.
    pCmdUI->m_nIndex = nAt + static_cast<UINT>(GetCount()) - 1;
    // The index rests on the last entry because the walk steps on from there: three entries at
    // position 6 leave it at 8. The count is taken again as the menu's length has changed.
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
}
