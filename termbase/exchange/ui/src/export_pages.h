// The sheet and pages of the export wizard.
#pragma once

#include "afxui/propsheet.h"
#include "termbase/exchange/exportwizard.h"
#include "termbase/exchange/tbxmonitor.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class CField;
class CTextField;
class CWzdExportObject;
class CWzdExportSheet;

class CWzdExportFormatPage : public CPropertyPage {
public:
    CWzdExportFormatPage();
    // Stays -1 until OnInitDialog selects ZTX. It decides the file extension, the browse texts and
    // whether the text options are shown.
    int m_nFormat = -1;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CWzdExportSheet* Sheet() const;
};

class CWzdExportSavePage : public CPropertyPage {
public:
    CWzdExportSavePage();
    // Follows the edit control while the user types; after a successful Next it holds the path
    // reported by the trial file, which the export then uses.
    CString m_strPath;
    // Includes the dot, as in ".TXT", and is derived from the chosen format.
    CString m_strDefExt;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdExportSheet* Sheet() const;
    void TakeExtension();
    void FixExtension();
    void UpdateButtons();
    void Browse();
};

// Leaves its result in the sheet's m_pFilter when the user presses Next.
class CWzdExportFilterPage : public CPropertyPage {
public:
    CWzdExportFilterPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdExportSheet* Sheet() const;
    // The argument is the string resource for the entry that means no filter; its text differs
    // between the first fill and a refill after editing.
    BOOL FillFilters(UINT nNoFilterID);
    void ModifyFilter();
};

class CWzdExportLangPage : public CPropertyPage {
public:
    CWzdExportLangPage();
    // What the last press of "select all" did; the next press does the opposite.
    BOOL m_bSelectAll = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWzdExportSheet* Sheet() const;
    BOOL FillTree();
    void SelectAll();
};

// Shown only for EXPORT_TAB; the languages page and the last page both step over it for other
// formats.
class CWzdExportTextPage : public CPropertyPage {
public:
    CWzdExportTextPage();
    BOOL m_bFieldNames = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The last page starts the export and shows its log and progress; the
// worker reaches the page only through posted messages.
class CWzdExportFinishedPage : public CPropertyPage, public IExchangeMonitor {
public:
    CWzdExportFinishedPage();
    // Defined in the source file, where CWzdExportObject is a complete type, as the unique_ptr
    // needs to delete it. It also stops and joins the worker.
    ~CWzdExportFinishedPage() override;

    // Set once the page offers Close, either after a finished export or when the user chose to
    // stop; in the latter case the worker may still be running.
    BOOL m_bDone = FALSE;
    // The worker's result once it ended; -2 while none.
    int m_nResult = -2;
    // NULL until the export is started. The page remains the owner.
    CWzdExportObject* GetEngine() const { return m_pEngine.get(); }

    // Called on the worker thread.
    void ShowLog(const CString& log) override;
    void SetProgressRange(long upper) override;
    void SetProgressPos(long pos) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWzdExportSheet* Sheet() const;
    BOOL StartExport();
    void ShowClose();
    void OnExportEnded(int result);
    void ShowLostLetters();

    // Created by StartExport and kept until the page goes, so a non-null pointer also means that
    // an export has been started.
    std::unique_ptr<CWzdExportObject> m_pEngine;
    std::thread m_Worker;
    // Guards m_strPendingLog, which the worker writes and the window procedure reads.
    std::mutex m_LogMutex;
    CString m_strPendingLog;
};

// Owns the pages and holds what they share: each page reaches the others' choices through the
// sheet, and the last page gathers them for the engine.
class CWzdExportSheet : public CPropertySheet {
public:
    CWzdExportSheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    CWzdExportSheet(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CWzdExportSheet() override;

    // The pages are registered by address, so they are members and live as long as the sheet.
    CWzdExportFormatPage m_FormatPage;
    CWzdExportSavePage m_SavePage;
    CWzdExportFilterPage m_FilterPage;
    CWzdExportLangPage m_LangPage;
    CWzdExportTextPage m_TextPage;
    CWzdExportFinishedPage m_FinishedPage;

    // Set by DoExportWizard after construction and before DoModal; the sheet does not own it.
    CDaoDatabase* m_pDatabase = NULL;
    // May be NULL; the filter page then lists no saved filters and does not open the editor.
    IExportWizardView* m_pView = NULL;
    // Borrowed from the view's saved filters; NULL exports without a filter.
    CFilterObj* m_pFilter = NULL;
    // "Term" (identifier 0) first, then the program's definitions.
    std::vector<CField*> m_Fields;
    // Owns the first entry of m_Fields; the other entries belong to the field cache.
    std::unique_ptr<CTextField> m_pTermField;
    // The marked languages in the tree's order, each with its marked fields.
    std::vector<std::pair<long, std::vector<long>>> m_Selection;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void AddPages();
};
