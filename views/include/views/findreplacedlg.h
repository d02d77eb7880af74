// CFindReplaceDlg: the modeless find-and-replace dialog of the segment
// views. It does not search: each button sets request flags and sends the
// registered message "commdlg_FindReplace" to its owner, which reads the
// request through the accessors. Search and replacement texts of the last
// ten requests and the dialog's position are kept in the application
// profile, apart for the source ("Src") and translation ("Tran") side.
#pragma once

#include "afxui/afxwin.h"
#include "textcore/ustring.h"

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define FR_FINDNEXT 0x00000008
#define FR_REPLACE 0x00000010
#define FR_REPLACEALL 0x00000020
#define FR_DIALOGTERM 0x00000040
// Only at Create: the owner is a translation view; replacing is allowed.
#define FR_K63_TRANSLATION_SIDE 0x40000000
#define FR_K63_REPLACE_ALLOWED 0x80000000

class CFindReplaceDlg : public CDialog {
public:
    // Made with new; the object deletes itself when its window goes.
    CFindReplaceDlg(const LOGFONT& logFont, CWnd* pParent = NULL);
    ~CFindReplaceDlg() override;

    BOOL Create(BOOL bFindOnly, const WCHAR* lpszFindWhat, const WCHAR* lpszReplaceWith, DWORD dwFlags,
                CWnd* pOwner);

    CUString GetFindString();
    CUString GetReplaceString();
    BOOL SearchDown();
    BOOL FindNext();
    BOOL MatchCase();
    BOOL MatchWholeWord();
    BOOL ReplaceCurrent();
    BOOL ReplaceAll();
    BOOL IsTerminating();

    // The message the dialog sends its owner.
    static UINT FindReplaceMessage();

    CComboBox m_cbFind;
    CComboBox m_cbReplace;
    int m_nDirection; // 0 up, 1 down
    BOOL m_bMatchCase;
    BOOL m_bWholeWord;
    CUString m_strFind;
    CUString m_strReplace;
    int m_nRowHeight;
    CRect m_rcWholeWord, m_rcMatchCase, m_rcDirection, m_rcUp, m_rcDown, m_rcCancel, m_rcReplaceAll, m_rcDialog;
    int m_nMaxHistory;
    CString m_strSection;
    DWORD m_dwFlags;
    CWnd* m_pOwner;
    CUString m_strFindInit;
    CUString m_strReplaceInit;
    BOOL m_bReplaceAllowed;
    BOOL m_bReplaceMode;
    BOOL m_bReplaceShown;
    BOOL m_bUnicode;
    HFONT m_hFont;
    LOGFONT m_logFont;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void PostNcDestroy() override;

    void EnableButtons(BOOL bReset);
    void ApplyLayout();
    void Notify(DWORD dwRequest);

    void AddComboHist(CComboBox& combo, int nMax);
    void LoadComboHist(CComboBox& combo, LPCSTR lpszSection, int nMax);
    void SaveComboHist(CComboBox& combo, LPCSTR lpszSection, int nMax);

    afx_msg void OnFindNext();
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();
    afx_msg void OnEditchangeCombo();
    afx_msg void OnSelendokComboFind();
    afx_msg void OnSelendokComboReplace();
    afx_msg void OnNcDestroy();

    DECLARE_MESSAGE_MAP()
};
