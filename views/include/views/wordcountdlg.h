// The Word Count dialog: the sum of the word counts of the categories the
// user ticks; the choice is kept in the editor's settings.
#pragma once

#include "afxui/afxwin.h"

class CWordCountDlg : public CDialog {
public:
    // Takes the ticked categories from the settings.
    explicit CWordCountDlg(CWnd* pParent = NULL);

    int m_bIncludeUntranslated;
    int m_bInclude100;
    int m_bIncludeFuzzy;
    int m_bIncludeTranslated;

    // Filled by the caller.
    long m_n100Words = 0;
    long m_nFuzzyWords = 0;
    long m_nTranslatedWords = 0;
    long m_nUntranslatedWords = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Close" keeps the choice; Escape and the close box do not.
    void OnOK() override;
    afx_msg void ShowTotal();
    DECLARE_MESSAGE_MAP()
};

// The statistics command's dialog, with the four counts in the order the
// document's statistics give them.
int ShowWordCountDialog(long untranslated, long fuzzy, long exact, long translated, CWnd* pParent = NULL);
