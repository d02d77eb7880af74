// The sheet and pages of the MultiTerm backup import, and the language
// dialog of the Legacy conversion.
#pragma once

#include <vector>

#include "afxui/dialog.h"
#include "afxui/propsheet.h"
#include "termbase/exchange/multitermbackup.h"
#include "termbase/exchange/tbxmonitor.h"

class CImportColumn;
class CListBox;
class CTradosImportDlg;

// The file, its analysis and the user's classes of the names found.
class CTradosImportInitialPage : public CPropertyPage {
public:
    CTradosImportInitialPage();

    CString m_strPath;
    BOOL m_bAnalysed = FALSE;
    // What every analysis of this page found; the lists show a copy that
    // the user's moves change.
    CMultiTermBackupAnalysis m_Found;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CTradosImportDlg* Sheet() const;
    CListBox* List(int id) const;
    void OnBrowse();
    void OnAnalyse();
    void OnPathChange();
    void OnFieldsFoundSelChange();
    void OnLanguagesFoundSelChange();
    void OnMatchingLanguageSelChange();
    void OnFieldTypeSelChange();
    void OnFieldToLanguage();
    void OnLanguageToField();
    void UpdateControls();
    void FitExtent(int id);
};

// One substitution rule per import column.
class CImportTextSubsPage : public CPropertyPage {
public:
    CImportTextSubsPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CTradosImportDlg* Sheet() const;
    CListBox* List(int id) const;
    CString ColumnText(const CImportColumn& column) const;
    CString RuleText(const CImportColumn& column) const;
    void AddColumnLine(CImportColumn* pColumn);
    void OnAdd();
    void OnRemove();
    void UpdateControls();
};

class CTradosImportDlg : public CPropertySheet {
public:
    CTradosImportDlg(LPCSTR lpszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    // 1 when the file was read to its end, 0 otherwise (shown).
    int RunImport();

    CTradosImportInitialPage m_InitialPage;
    CImportTextSubsPage m_SubsPage;
    CMultiTermBackup m_Backup;
};

// The position of the backup import in its file, shown while it runs.
class CBackupProgressDlg : public CDialog, public IExchangeMonitor {
public:
    CBackupProgressDlg();
    ~CBackupProgressDlg() override;
    BOOL Create(CWnd* pParent);

    void ShowLog(const CString&) override {}
    void SetProgressRange(long upper) override;
    void SetProgressPos(long pos) override;
};

class CLegacyLanguageDlg : public CDialog {
public:
    CLegacyLanguageDlg(long sourceLCID, long targetLCID, CWnd* pParent = NULL);

    long m_nSourceLCID;
    long m_nTargetLCID;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
