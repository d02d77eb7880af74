/*
 * Keeps a list of file paths, newest first, stores it in the application's profile and shows it as
 * a run of menu items. List index, profile entry and command id go in step: index 0 is entry 1 and
 * m_nStartID. ReadList has to run before Add or Remove, as both write the whole list over the
 * stored one. UpdateMenu replaces the items during the caller's walk of the menu and corrects the
 * walk's position and end.
 */
#include "afxui/mrulist.h"

#include "afx/app.h"
#include "afx/cmdtarget.h"
#include "afxui/menu.h"

namespace {

// The menu text of entry n: its number as the access key, then the file's
// name as shown.
CString MenuText(int n, const CString& path)
{
    CString shown = CMruFileList::ShownName(path);
    // A single ampersand would be taken for an access key; doubled, it shows as itself.
    shown.Replace("&", "&&");
    CString text;
    // Index 0 gets key 1, index 9 gets key 0, and from index 10 on the keys repeat.
    text.Format("&%d %s", (n + 1) % 10, static_cast<LPCSTR>(shown));
    return text;
}

} // namespace

CString CMruFileList::ShownName(const CString& path)
{
    constexpr int kLongPath = 40;
    const int slash = path.ReverseFind('/');
    if (slash >= 0 && path.GetLength() > kLongPath)
        return "..." + path.Mid(slash);
    return path;
}

CMruFileList::CMruFileList(UINT nStartID, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize)
    : m_nStartID(nStartID), m_strSection(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nSize(nSize)
{
}

CString CMruFileList::EntryName(int nIndex) const
{
    CString name;
    name.Format(m_strEntryFormat, nIndex + 1);
    return name;
}

void CMruFileList::ReadList()
{
    m_files.clear();
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    for (int n = 0; n < m_nSize; ++n) {
        const CString path = pApp->GetProfileString(m_strSection, EntryName(n));
        if (!path.IsEmpty())
            m_files.push_back(path);
    }
}

void CMruFileList::WriteList() const
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    // All m_nSize entries are written: past the end of the list NULL deletes the entry, so removed
    // files don't come back.
    for (int n = 0; n < m_nSize; ++n)
        pApp->WriteProfileString(m_strSection, EntryName(n), n < GetCount() ? static_cast<LPCSTR>(m_files[n]) : NULL);
}

void CMruFileList::Add(LPCSTR lpszPathName)
{
    if (lpszPathName == NULL || *lpszPathName == '\0' || m_nSize <= 0)
        return;
    // Copied before the erase below, which could free the text if the caller passed a string of
    // this very list.
    const CString path = lpszPathName;
    for (auto it = m_files.begin(); it != m_files.end(); ++it)
        if (*it == path) {
            m_files.erase(it);
            break;
        }
    m_files.insert(m_files.begin(), path);
    if (GetCount() > m_nSize)
        m_files.resize(static_cast<size_t>(m_nSize));
    WriteList();
}

void CMruFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_files.erase(m_files.begin() + nIndex);
    WriteList();
}

void CMruFileList::UpdateMenu(CCmdUI* pCmdUI) const
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (pMenu == NULL) {
        pCmdUI->Enable(GetCount() > 0);
        return;
    }
    // What the list showed last time goes; its entries take its place.
    for (int n = 0; n < m_nSize; ++n)
        pMenu->DeleteMenu(m_nStartID + static_cast<UINT>(n), MF_BYCOMMAND);
    const UINT nAt = pCmdUI->m_nIndex;
    if (m_files.empty()) {
        CString text;
        text.LoadString(m_nStartID);
        if (text.IsEmpty())
            text = "Recent File";
        const int lineBreak = text.Find('\n');
        if (lineBreak >= 0)
            text = text.Left(lineBreak);
        pMenu->InsertMenu(nAt, MF_BYPOSITION | MF_STRING | MF_GRAYED, m_nStartID, text);
        pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        pCmdUI->Enable(FALSE);
        return;
    }
    for (int n = 0; n < GetCount(); ++n)
        pMenu->InsertMenu(nAt + static_cast<UINT>(n), MF_BYPOSITION | MF_STRING, m_nStartID + static_cast<UINT>(n),
                          MenuText(n, m_files[static_cast<size_t>(n)]));
    // The menu's walk goes on after the entries.
    pCmdUI->m_nIndex = nAt + static_cast<UINT>(GetCount()) - 1;
    // Three entries put in at 5 leave the index on 7, the last of them; the end is read again
    // because the item count changed.
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
}
