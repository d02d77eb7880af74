// Property sheets: pages (dialogs from templates) shown one at a time in a
// sheet, chosen by tabs, or walked through with Back, Next and Finish in
// wizard mode. A page is made the first time it is shown; leaving it takes
// its controls' values back (OnKillActive), and OK or Apply gives every
// page that was made the chance to take its values (OnApply); Cancel
// resets them (OnReset).
#pragma once

#include "afxui/dialog.h"

#include <memory>
#include <vector>

// The sheet's own buttons.
#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif

// SetWizardButtons.
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

// PressButton.
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// Sheet header flags (m_psh.dwFlags).
#define PSH_WIZARD 0x00000020
// In wizard mode: Finish stands beside Next on every page.
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Marks the page changed: the sheet's Apply button comes on.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    // After a change that cannot be undone: Cancel becomes Close.
    void CancelToClose();

    // The tab's text: the caption string given, else the template's caption.
    CString m_strCaption;

    // The page becomes the shown one; FALSE keeps the one shown before.
    virtual BOOL OnSetActive();
    // The page is left (another is chosen, OK, Apply or Finish); FALSE
    // keeps it shown. The values go back from the controls here.
    virtual BOOL OnKillActive();
    // OK or Apply: FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel.
    virtual void OnReset();
    // The active page is asked before Cancel: FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel();
    // Wizard buttons: 0 the neighbouring page, -1 stay, else the template
    // id of the page to show.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();

    // The sheet this page is in (NULL before it is added).
    CPropertySheet* GetSheet() const { return m_pSheet; }

protected:
    // Hooks of OnApply and OnReset; they do not end anything.
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Enter and Escape in a page are the sheet's.
    afx_msg void OnSheetOK();
    afx_msg void OnSheetCancel();

    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = NULL;
    BOOL m_bModified = FALSE;
    BOOL m_bFirstSetActive = TRUE;
};

// The header of a sheet: the flags that choose its buttons.
struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // Pages are owned by the caller and must live as long as the sheet.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageIndex(CPropertyPage* pPage) const;
    // FALSE when the shown page refuses to be left or the page cannot be made.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);

    void SetWizardMode();
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    // Finish alone, with this text, in place of Back and Next.
    void SetFinishText(LPCSTR lpszText);
    // Acts as if the user pressed the button (PSBTN_*), once the current
    // message is done.
    void PressButton(int nButton);
    void EndDialog(int nEndID);

    // IDOK, IDCANCEL; ID_WIZFINISH for a finished wizard; -1 when the sheet
    // could not be made.
    virtual int DoModal();

    // Keys that cross between the shown page and the sheet's buttons, and
    // the keys that choose another page; TRUE when the key was taken.
    BOOL PreTranslateSheetKey(MSG* pMsg);

    // A page reports its changed state.
    void PageModified(CPropertyPage* pPage, BOOL bChanged);
    void CancelToClose();

    PROPSHEETHEADER m_psh;

protected:
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnWizardBack();
    afx_msg void OnWizardNext();
    afx_msg void OnWizardFinish();
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    struct Layout;
    BOOL CommitPages();
    BOOL MakePage(int nPage);
    void ShowPage(int nPage);
    void LayOut();
    void UpdateApplyButton();
    void UpdateTabTexts();
    int PageIndexOfTemplate(LRESULT templateId) const;

    CString m_strCaption;
    CWnd* m_pParentWnd = NULL;
    HWND m_hWndTop = NULL;
    UINT m_nStartPage = 0;
    int m_nCurPage = -1;
    std::vector<CPropertyPage*> m_pages;
    std::unique_ptr<Layout> m_pLayout;
};
