// CCPDlg: the modal dialog in which the user picks a code page from the
// catalogue; m_nSelCodePage holds the choice after OK (0 when none).
#pragma once

#include "K63Ext/resource.h"
#include "afxui/afxwin.h"

class CCPDlg : public CDialog {
public:
    enum { IDD = IDD_CODEPAGE };

    // A dialog on resource IDD showing codePage as the current code page.
    explicit CCPDlg(CWnd* parent = NULL, DWORD codePage = 0);

    UINT m_nSelCodePage; // the code page chosen; meaningful only after OK
    UINT m_nCodePage;    // the current code page, shown in the label
    CString m_strCodePage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_codePages; // the list of code pages, each row carrying its code page
};
