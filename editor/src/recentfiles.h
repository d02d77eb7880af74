// The recent-file list of the File menu: the ten documents opened or saved
// last, newest first, kept in the settings under "Recent File List".
#pragma once

#include <vector>

#include "afx/cstring.h"

class CCmdUI;

class CRecentFileList {
public:
    static constexpr int kSize = 10;

    // Reads the list from the settings.
    void Load();
    // Puts the path first (once) and writes the list back.
    void Add(const char* pszPath);
    void Remove(int nIndex);
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CString& operator[](int nIndex) const { return m_files[static_cast<size_t>(nIndex)]; }

    // Puts the list into the menu in place of its first entry, or a
    // greyed "Recent File" when it is empty.
    void UpdateMenu(CCmdUI* pCmdUI) const;

private:
    void Save() const;
    std::vector<CString> m_files;
};

// The program's one list.
CRecentFileList& EditorRecentFiles();
