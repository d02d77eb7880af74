// Choosing a language to display, and reordering or removing the shown ones.
#pragma once

#include <memory>
#include <vector>

#include "afxui/dialog.h"

class CTermBaseView;
struct CLanguageBlock;

class CSelectLanguageDlg : public CDialog {
public:
    explicit CSelectLanguageDlg(CWnd* pParent = NULL);
    void SetView(CTermBaseView* pView) { m_pView = pView; }

    BOOL OnInitDialog() override;

    CString m_strCode;
    CString m_strName;
    CTermBaseView* m_pView;
    long m_nLCID; // -1 until OK

protected:
    void OnOK() override;
};

class CManageLanguagesDlg : public CDialog {
public:
    explicit CManageLanguagesDlg(CWnd* pParent = NULL);
    void SetView(CTermBaseView* pView) { m_pView = pView; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChange();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnRemove();
    void Move(int delta);
    void GiveBlocksBack();

    CTermBaseView* m_pView;
    // The view's blocks while the dialog runs, in the list's order.
    std::vector<std::unique_ptr<CLanguageBlock>> m_Blocks;

    DECLARE_MESSAGE_MAP()
};

// The current user's row for a displayed language: its place in the order.
void SaveLanguageOrder(long lcid, long order);
// The current user no longer displays the language (its terms stay).
void RemoveLanguageFromLayout(long lcid);
