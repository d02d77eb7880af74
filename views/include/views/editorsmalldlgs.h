// The editor's small dialogs: the number of the memory hit to paste, the
// sub-document of a workflow container to open, a segment's comment.
#pragma once

#include "afxui/afxwin.h"

class CApplyOptionDlg : public CDialog {
public:
    explicit CApplyOptionDlg(CWnd* pParent = NULL);
    UINT m_nOption = 0; // set by the caller; any number is taken

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSelectSubDocDlg : public CDialog {
public:
    // The names stay the caller's.
    CSelectSubDocDlg(CWnd* pParent, const CStringList& names);
    CString m_strChosen;
    int m_nChosen = -1; // -1: none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    const CStringList& m_names;
};

class CSegCommentDlg : public CDialog {
public:
    explicit CSegCommentDlg(CWnd* pParent = NULL);
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
