// The nine pages of the options sheet. Each keeps its fields in members
// that the sheet fills before it runs and reads after OK.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/propsheet.h"

#include <memory>

class IK63MTAObj;

class CFormatPaste : public CPropertyPage {
public:
    CFormatPaste();
    int m_bEnterConfFP = 1;
    int m_bNextFmtPaintReq = 1;
    int m_bDblClkPaint = 0;
    int m_bDblClkIncPunct = 1;
    int m_bMoveGroupXBars = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class COptTM : public CPropertyPage {
public:
    COptTM();
    double m_dMinMatch = 100.0;
    int m_nNumHits = 4;
    int m_bUseAutoMatch = 1;
    int m_bDateTime = 1;
    int m_bNumeric = 1;
    int m_bAcronym = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnAutoMatchClicked();
    DECLARE_MESSAGE_MAP()
};

class CMTOptionPage : public CPropertyPage {
public:
    // Creates the page's machine-translation object; says so when the
    // component cannot be had, and goes on without it.
    CMTOptionPage();
    ~CMTOptionPage() override;
    double m_dPenalty = 25.0;
    int m_bInTMLookup = 0;
    int m_bInTMApply = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnConfigure();
    DECLARE_MESSAGE_MAP()

private:
    // The component's engine count; 0 (the failure told) when it fails.
    long EngineCount();
    void EnableSwitches(BOOL bEnable);
    std::unique_ptr<IK63MTAObj> m_pMTObj;
};

class CUndoPage : public CPropertyPage {
public:
    CUndoPage();
    int m_nMaxKB = 1024;
    int m_nCurrentKB = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSpellOpt : public CPropertyPage {
public:
    CSpellOpt();
    int m_bIgnoreUntran = 1;
    int m_bUseMSWord = 1;
    int m_bWordAvailable = 0;
    CString m_strLexiconFolder; // the program's folder unless set

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CAutoPropagatePage : public CPropertyPage {
public:
    CAutoPropagatePage();
    int m_bEnable = 0;
    double m_dMinMatch = 100.0;
    int m_bFromNext = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnEnableClicked();
    afx_msg void OnNextClicked();
    afx_msg void OnFirstClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();
};

class CAutomationPage : public CPropertyPage {
public:
    CAutomationPage();
    int m_bAutoSave = 0;
    int m_nSaveMinutes = 5;
    int m_bAutoLookup = 0;
    int m_nLookupDelay = 500;
    int m_bAutoApply = 0;
    int m_bAutoUpdate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void EnableControls();
    DECLARE_MESSAGE_MAP()
};

class CConcordancePage : public CPropertyPage {
public:
    CConcordancePage();
    int m_nMinMatch = 70;
    int m_nNumHits = 10;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CEditorPage : public CPropertyPage {
public:
    CEditorPage();
    int m_nJoinForward = 1; // 0 previous, 1 next
    int m_nAddSpace = 2;    // 0 always, 1 never, 2 auto-detect

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// Gives a spin button its range and its position, keeping the buddy's
// text as the data exchange wrote it (a fractional value stays whole).
void SetUpSpin(CWnd& page, int nSpinID, int nLower, int nUpper, int nPos);
