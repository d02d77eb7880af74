// The two display switches of the concept editor.
#pragma once

#include "afxui/dialog.h"

class COptionsDlg : public CDialog {
public:
    explicit COptionsDlg(CWnd* pParent);

    BOOL m_bShowSynonyms;
    BOOL m_bShowRels;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
