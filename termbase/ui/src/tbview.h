// CTermBaseView: the concept being edited, one block per language the
// current user displays, and the state of the open termbase.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "afxui/wnd.h"
#include "textcore/ustring.h"
#include "termbase/tbnavigation.h"

class CComboBox;
class CFilterObj;
class CTermBaseSession;

// One language of the shown concept: its header and its main term.
struct CLanguageBlock {
    long m_nLCID = 0;
    long m_nConceptID = -1;
    long m_nLangIndex = -1;
    CUString m_strStoredText; // the term as stored, with its tags
    std::unique_ptr<CWnd> m_pHeader;
    std::unique_ptr<CWnd> m_pTerm;
};

class CTermBaseView : public CWnd {
public:
    CTermBaseView();
    ~CTermBaseView() override;

    BOOL OpenTermBase(LPCSTR lpszPath);
    void CloseTermBase();
    // Open without a file dialog, then load filters, languages and the first concept.
    BOOL OpenFromCommandLine(LPCSTR lpszPath);
    // A new, empty termbase at the path (a file there is replaced), opened
    // with its first user; no language is shown until one is added.
    BOOL CreateTermBase(LPCSTR lpszPath);
    void LoadLanguages();
    void RefreshConcepts();
    // The termbase's saved filters, and the toolbar's list of them.
    void LoadFilters();
    void FillFilterCombo(long filterID);
    void SetFilterCombo(CComboBox* pCombo) { m_pFilterCombo = pCombo; }
    const CFilterObj* CurrentFilter() const { return m_pFilter; }
    // The saved filters in the toolbar's order (the view owns them), and
    // the current one's id, -1 for none.
    std::vector<CFilterObj*> SavedFilters() const;
    long CurrentFilterID() const;
    BOOL IsInFilter(long conceptID) const;
    void StackPanes();

    long CurrentConcept() const { return m_NavSet.m_nCurrentConcept; }
    int BlockCount() const { return static_cast<int>(m_Blocks.size()); }
    const CLanguageBlock& Block(int i) const { return *m_Blocks[static_cast<size_t>(i)]; }
    CString BlockTermText(int i) const;
    BOOL ShowsLanguage(long lcid) const;
    // The blocks in display order; the Manage Languages dialog holds them while it runs.
    std::vector<std::unique_ptr<CLanguageBlock>>& Blocks() { return m_Blocks; }
    CLanguageBlock* AddLanguageBlock(long lcid);
    static void DestroyBlockWindows(CLanguageBlock& block);

    // Saving and moving between concepts.
    void SaveConcept();
    void ReloadConcept();
    BOOL GoToConcept(long lcid, long conceptID, long langIndex);
    BOOL ConceptExists(long conceptID);
    BOOL IsFirstConcept() const { return !m_NavSet.m_bCanMovePrev; }
    BOOL IsLastConcept() const { return !m_NavSet.m_bCanMoveNext; }
    void RecalcLayout(BOOL bRedraw);

    BOOL m_bNewConcept;
    // The import and export wizards, when the program has them; their
    // commands stay greyed without.
    std::function<void(CTermBaseView*)> m_importWizard;
    std::function<void(CTermBaseView*)> m_exportWizard;
    // The termbase this view opens into; the application's.
    CTermBaseSession* m_pSession;

    afx_msg void OnSelchangeFilter();
    afx_msg void OnRefreshFilter();
    afx_msg void OnUpdateRefreshFilter(CCmdUI* pCmdUI);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileClose();
    afx_msg void OnFirstConcept();
    afx_msg void OnPrevConcept();
    afx_msg void OnNextConcept();
    afx_msg void OnLastConcept();
    afx_msg void OnUpdateFirstPrev(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextLast(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnImportWizard();
    afx_msg void OnExportWizard();
    afx_msg void OnUpdateImportWizard(CCmdUI* pCmdUI);
    afx_msg void OnUpdateExportWizard(CCmdUI* pCmdUI);
    afx_msg void OnAddLanguage();
    afx_msg void OnLanguageManager();
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI);
    afx_msg void OnAddConcept();
    afx_msg void OnDeleteConcept();
    afx_msg void OnSaveConcept();
    afx_msg void OnUpdateOpenBlocks(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenBlocksNoFilter(CCmdUI* pCmdUI);

protected:
    void DeleteBlocks();
    void MoveConcept(int nType);
    void LoadConcept(long conceptID, long lcidOfTerm = -1, long langIndex = -1);
    void ComputeCanMove();
    int TotalHeight() const;
    BOOL IsOpen() const;
    BOOL HasAnyTerm();
    BOOL RowExists(LPCSTR lpszSQL);
    void FillNavigationView(CNavigationView& view) const;
    void DropFilter();

    std::vector<std::unique_ptr<CLanguageBlock>> m_Blocks;
    std::vector<std::unique_ptr<CFilterObj>> m_Filters;
    CFilterObj* m_pFilter = nullptr;
    CDWordArray m_FilterResult; // ascending
    CComboBox* m_pFilterCombo = nullptr;
    CNavigationSet m_NavSet;

    DECLARE_MESSAGE_MAP()
};
