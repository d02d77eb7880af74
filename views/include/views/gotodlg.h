// The go-to dialogs, the lock segments dialog and the select language
// dialog.
#pragma once

#include "afxui/afxwin.h"

class CSourceView;

// The modeless go-to dialog of a segment view: each OK moves the view's
// caret to a segment number or to the next segment of a kind, and the
// dialog stays with the view (hidden) for the next time.
class CGotoDlg : public CDialog {
public:
    explicit CGotoDlg(CSourceView* pView);

    UINT m_nSegment;
    int m_nGotoType;  // 0 number, 1 untranslated, 2 fuzzy, 3 100%, 4 translated
    int m_nDirection; // 0 up, 1 down
    CSourceView* m_pView;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void UpdateControls();

    afx_msg void OnKindClicked();

    DECLARE_MESSAGE_MAP()
};

class CAlignGotoDlg : public CDialog {
public:
    explicit CAlignGotoDlg(CWnd* pParent = NULL);
    UINT m_nSegment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CLockSegmentsDlg : public CDialog {
public:
    explicit CLockSegmentsDlg(CWnd* pParent = NULL);

    UINT m_nFrom;
    UINT m_nTo;
    int m_nChoice; // 0 translated, 1 100%, 2 fuzzy, 3 untranslated, 4 range, 5 all
    BOOL m_bHasFuzzy;
    BOOL m_bHasUntranslated;
    BOOL m_bHas100;
    BOOL m_bHasTranslated;
    BOOL m_bRangeAllowed;
    BOOL m_bRangeSelected;
    UINT m_nMaxSegment;
    CString m_strTitle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void UpdateControls();

    afx_msg void OnRange();
    afx_msg void OnNotRange();

    DECLARE_MESSAGE_MAP()
};

class CSelectLanguageDlg : public CDialog {
public:
    explicit CSelectLanguageDlg(CWnd* pParent = NULL);
    CString m_strLangCode;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
