// CConcordanceSearchDlg: asks for the word or phrase to look up when the
// focused pane has no selection.
#pragma once

#include "afxui/afxwin.h"

class CConcordanceSearchDlg : public CDialog {
public:
    explicit CConcordanceSearchDlg(CWnd* pParent = NULL);

    CString m_strSearch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
