// Asks whether an imported term that duplicates a stored one keeps the
// stored entry or overwrites it; one question per duplicate.
#pragma once

#include "afx/cstring.h"
#include "afxui/dialog.h"
#include "textcore/ustring.h"

class CDuplicateEntryDlg : public CDialog {
public:
    explicit CDuplicateEntryDlg(CWnd* pParent = NULL);

    // Both shown in the system's ANSI code page, "?" for what it lacks.
    void SetTexts(const CUString& existing, const CUString& imported);
    // TBX_DUPLICATE_PRESERVE (also after Escape) or TBX_DUPLICATE_OVERWRITE.
    int GetChoice() const { return m_nChoice; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int m_nChoice;
    CString m_strNew;
    CString m_strExisting;
};

// Runs the question for one duplicate and gives the answer.
int AskDuplicateEntry(const CUString& existing, const CUString& imported);
