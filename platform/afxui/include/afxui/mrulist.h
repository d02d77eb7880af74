// A program's list of recently used files: newest first, kept in the
// application's profile (one section, one entry per file) and shown in a
// menu in place of the item that carries the list's first command.
#pragma once

#include <vector>

#include "afx/cstring.h"

class CCmdUI;

class CMruFileList {
public:
    // Entries are named by lpszEntryFormat with their 1-based number
    // ("File%d"); the menu entries take the commands nStartID onwards.
    CMruFileList(UINT nStartID, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize);

    // Reads the list from the application's profile; empty entries are skipped.
    void ReadList();
    // Writes the list back; entries past its end are deleted.
    void WriteList() const;

    // Puts the path first (once) and
    // writes the list; the oldest entry falls off a full list.
    void Add(LPCSTR lpszPathName);
    void Remove(int nIndex);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CString& operator[](int nIndex) const { return m_files[static_cast<size_t>(nIndex)]; }
    UINT GetStartID() const { return m_nStartID; }

    // A file as its menu entry shows it: the path, or for one longer than
    // 40 characters only its name after ".../".
    static CString ShownName(const CString& path);

    // Replaces the menu item of the update request (and the entries put there
    // before) with one item per file, "&1 name" and so on; an empty list
    // leaves the item greyed. Without a menu the request is enabled when
    // the list has files.
    void UpdateMenu(CCmdUI* pCmdUI) const;

private:
    CString EntryName(int nIndex) const;

    UINT m_nStartID;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_files;
};
