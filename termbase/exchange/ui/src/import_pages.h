// The sheet and pages of the import wizard. The sheet owns the import
// engine and the settings the pages choose; the engine runs inside the
// pages' handlers and reports back through the sheet.
#pragma once

#include <memory>
#include <vector>

#include "afxui/propsheet.h"
#include "tabdelimgrid.h"
#include "termbase/exchange/importobject.h"
#include "termbase/exchange/importwizard.h"
#include "termbase/exchange/tbxmonitor.h"

// Declares a wizard whose pages are members of one sheet and reach each other, the engine and the
// shared settings through it. Most choices stay in the pages' own members until TakeSettings
// copies them before an analysis or a preview. The column descriptions are the exception: the
// field options page edits them directly in the settings. The sheet is also the host that the
// preview grids ask for data and the monitor through which the engine reports progress and lets
// messages through.
class CWzdImportSheet;

// Chooses the file and has it analysed. Its results, the path, the format and the size of the
// preview, are read by the sheet and by the text pages.
class CWzdImportLoadPage : public CPropertyPage {
public:
    CWzdImportLoadPage();

    // Empty while no file is chosen; a change of the file kind empties it again.
    CString m_strPath;
    CString m_strFilter;
    // The format found by TakeFile, -1 for an unknown one, with which Next refuses to leave the
    // page. It can differ from m_nItemData, since the extension may outrank the selected kind.
    int m_nFormat = -1;
    // The kind last selected in the list. The start value -1 matches no item, so the first
    // OnFileTypeChange always sees a change.
    int m_nItemData = -1;
    // This and the line count are copied from the engine after a successful analysis and are 0
    // before the first one.
    int m_nLongestLine = 0;
    int m_nPreviewLines = 0;
    // FALSE from the start of an analysis until it finishes or is stopped. OnQueryCancel lets the
    // wizard close only while it is TRUE.
    BOOL m_bIdle = TRUE;

    void OnBrowse();
    void OnFileTypeChange();
    // The engine's analysis of the chosen file.
    void RunAnalysis(CWzdImportObject& engine);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnQueryCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
    void EnableChoice(BOOL bEnable);
    // The chosen file: its path and the format its extension says.
    void TakeFile(const CString& path);
};

// Chooses between delimited and fixed-width text. The layout also decides the way on: fixed width
// goes to the field breaks, delimited text to the delimiter page, and the later pages read it to
// find their way back.
class CWzdImportDataPage : public CPropertyPage {
public:
    CWzdImportDataPage();
    int m_nLayout = IMPORT_LAYOUT_DELIMITED;
    CTabDelimGridCtrl m_Grid;

    void OnFormatChange(UINT nID);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
};

// Chooses how delimited text is split. Each handler changes one member and then runs the preview
// again, so the grid follows the choice at once.
class CWzdImportAdvancePage : public CPropertyPage {
public:
    CWzdImportAdvancePage();
    BOOL m_bFirstRowNames = FALSE;
    BOOL m_bQualifierUsed = FALSE;
    WCHAR m_chDelimiter = u'\t';
    // 0 when no qualifier is used; m_bQualifierUsed is set together with it.
    WCHAR m_chQualifier = 0;
    // Becomes TRUE when the dialog is first created and reaches the engine as
    // m_bDelimiterPageShown.
    BOOL m_bShown = FALSE;
    CTabDelimGridCtrl m_Grid;

    void OnDelimiterChange(UINT nID);
    void OnQualifierChange();
    void OnOtherDelimiterChange();
    void OnFirstRowNames();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
    void Preview();
};

// Sets the breaks of fixed-width text in its grid. The page keeps no choice of its own and runs
// the preview on entering and again on Next.
class CWzdImportFieldOption1Page : public CPropertyPage {
public:
    CWzdImportFieldOption1Page();
    CTabDelimGridCtrl m_Grid;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

private:
    CWzdImportSheet* Sheet() const;
};

// Describes one column at a time. The handlers write straight into the column in the sheet's
// settings, so there is nothing to apply when the page is left.
class CWzdImportFieldOption2Page : public CPropertyPage {
public:
    CWzdImportFieldOption2Page();
    // The column shown, -1 for none.
    int m_nColumn = -1;
    CTabDelimGridCtrl m_Grid;

    // Called when the page becomes active and, through the sheet's GridShowColumn, when a grid
    // asks for a column.
    void ShowColumn(int column);
    void OnFieldNameSelect();
    void OnFieldNameEdit();
    void OnFieldTypeChange();
    void OnLanguageChange();
    void OnEncodingChange();
    void OnSkipChange();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
    // Points into the column vector of the settings, so the pointer must not be kept across a
    // preview or any other change to that vector.
    CTabDelimColumn* Shown();
    void FillFieldNames();
    void FillLanguages();
    void FillEncodings();
    void Repaint();
    // TRUE while ShowColumn fills the controls. OnCommand then ignores their notifications, and
    // OnLanguageChange leaves the column's encoding alone.
    BOOL m_bShowing = FALSE;
};

class CWzdImportTradosPage : public CPropertyPage {
public:
    CWzdImportTradosPage();
    ~CWzdImportTradosPage() override;

    // One item of "Fields Found".
    struct FieldRecord {
        long m_nFieldID = 0;
        int m_nType = MULTITERM_FIELD_TEXT;
    };
    BOOL m_bFilled = FALSE;

    void OnFieldToLanguage();
    void OnLanguageToField();
    void OnFieldsFoundSelChange();
    void OnLanguagesFoundSelChange();
    void OnFieldTypeSelChange();
    void OnMatchingLanguageSelChange();
    // What the engine reads: the two lists.
    void TakeLists(CImportSettings& settings);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
    FieldRecord* NewRecord();
    void FreeRecords();
    // Holding each record by pointer keeps its address fixed while the vector grows, so a pointer
    // from NewRecord stays valid until its record is freed.
    std::vector<std::unique_ptr<FieldRecord>> m_Records;
};

class CWzdImportDuplicatePage : public CPropertyPage {
public:
    CWzdImportDuplicatePage();
    // TakeSettings copies this value as it is, so an analysis that runs before a mode is set
    // passes -1.
    int m_nMode = -1;

    void OnDuplicateMode(UINT nID);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
};

class CWzdImportFinishedPage : public CPropertyPage {
public:
    CWzdImportFinishedPage();
    BOOL m_bDone = FALSE;

    void RunImport(CWzdImportObject& engine);
    // The Finish button becomes Close and Cancel is closed.
    void ShowClose();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWzdImportSheet* Sheet() const;
    void AskStop();
    BOOL m_bAskPending = FALSE;
};

// Owns the pages, the settings and the engine, and stands between them: pages ask it for previews,
// grids for lines and columns, and the engine for progress and answers.
class CWzdImportSheet : public CPropertySheet, public ITabDelimGridHost, public IExchangeMonitor {
public:
    CWzdImportSheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CWzdImportSheet() override;

    // The pages are members and not heap objects, so the pointers given to AddPage stay valid as
    // long as the sheet does.
    CWzdImportLoadPage m_LoadPage;
    CWzdImportDataPage m_DataPage;
    CWzdImportAdvancePage m_AdvancePage;
    CWzdImportFieldOption1Page m_FieldOption1Page;
    CWzdImportFieldOption2Page m_FieldOption2Page;
    CWzdImportTradosPage m_TradosPage;
    CWzdImportDuplicatePage m_DuplicatePage;
    CWzdImportFinishedPage m_FinishedPage;

    // Not owned. It has to be set before the first GetImportObject, which refuses to make an
    // engine without an open database.
    CDaoDatabase* m_pDatabase = NULL;

    // Made at the first call; NULL (after telling the user) without a termbase.
    CWzdImportObject* GetImportObject();
    // The engine when one was made; never makes one.
    CWzdImportObject* Engine() const { return m_pEngine.get(); }
    // The preview pass for a grid: 0 done, 1 stopped, -1 error.
    int RunPreview(CTabDelimGridCtrl& grid);
    // Copies the pages' choices into the settings the engine reads.
    void TakeSettings();
    CImportSettings& Settings() { return m_Settings; }

    // ITabDelimGridHost
    CImportSettings& GridSettings() override { return m_Settings; }
    const std::vector<CUString>& GridPreviewLines() override;
    int GridLongestLine() override;
    void GridShowColumn(int column) override;

    // IExchangeMonitor
    void ShowLog(const CString& log) override;
    void SetProgressRange(long upper) override;
    void SetProgressPos(long pos) override;
    void SetStatusText(const CString& text) override;
    void PumpMessages() override;
    int AskDuplicate(const CUString& existing, const CUString& imported) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void AddPages();
    CWnd* ProgressBar();

    // Declared before the engine, so it is destroyed after it; the engine is constructed with
    // these settings.
    CImportSettings m_Settings;
    std::unique_ptr<CWzdImportObject> m_pEngine;
};
