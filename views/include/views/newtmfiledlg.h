// CNewTMFileDlg: the file dialog in which the user names a new translation
// memory. Naming an existing memory that has a password needs that
// password. The existing file is not deleted here: the new memory is made
// under GetCreationPath and takes the name only when CommitCreation is
// called after it was made, so a failed creation leaves the old memory as
// it was.
#pragma once

#include "afxui/afxwin.h"

class COleDispatchDriver;

class CNewTMFileDlg : public CFileDialog {
public:
    CNewTMFileDlg(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                  LPCSTR lpszTitle, CWnd* pParentWnd = NULL);

    // The memory object whose passwords protect existing memories; the
    // memory server's client (any dispatch driver of it). NULL: no check.
    COleDispatchDriver* m_pTM;

    // Where to make the new memory: the chosen path, or beside it while an
    // existing file is to be replaced.
    CString GetCreationPath() const;
    // The new memory made at GetCreationPath takes the chosen name.
    BOOL CommitCreation() const;
    BOOL ReplacesExistingFile() const { return m_bReplaceExisting; }
    // The dialog, its accept button reading "Create".
    int DoModal() override;

protected:
    BOOL OnFileNameOK() override;

    CString m_strTitle;
    BOOL m_bReplaceExisting;
};
