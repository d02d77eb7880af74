// CTMProgressDialog: the modeless progress window of the memory's long
// operations (dialog IDD_TM_PROGRESS): a line of text and a bar from 0 to 100.
#pragma once

#include "K63TM/resource.h"
#include "afxui/afxwin.h"
#include "tmserver/tmpump.h"

class CTMProgressDialog : public CDialog, public ITMProgressWindow {
public:
    enum { IDD = IDD_TM_PROGRESS };

    // The window is made by Create; pParent 0 means the active window.
    explicit CTMProgressDialog(CWnd* pParent = NULL);
    ~CTMProgressDialog() override;

    // Makes the window from the server's own dialog resource, owned by the
    // parent given or else the currently active window.
    BOOL Create();

    void SetText(LPCSTR lpszText) override;
    void SetPos(int nPos) override;

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};

// From now on the memory's long operations show this window.
void TMInstallProgressWindow();
