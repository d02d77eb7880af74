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
class CTermSearchResultDlg;

class CLayoutCtrl;
class CLayoutLanguage;
class CUEditCtrl;

// One language of the shown concept: its data and its block on screen.
struct CLanguageBlock {
    CLanguageBlock();
    ~CLanguageBlock();
    CUEditCtrl& Term() const;

    long m_nLCID = 0;
    std::unique_ptr<CLayoutLanguage> m_pLanguage;
    std::unique_ptr<CLayoutCtrl> m_pCtrl;
};

class CMruFileList;

class CTermBaseView : public CWnd {
public:
    CTermBaseView();
    ~CTermBaseView() override;

    BOOL OpenTermBase(LPCSTR lpszPath);
    // Saves the shown concept first, as a move to another concept does:
    // when that save fails (the user was told why) the termbase stays open
    // and the result is FALSE. TRUE also when none was open.
    BOOL CloseTermBase();
    // Open without a file dialog, then load filters, languages and the first
    // concept; the path joins the recent-file list.
    BOOL OpenFromCommandLine(LPCSTR lpszPath);
    // What follows every successful open: filters, the filter combo with no
    // filter chosen, the user's languages and the first concept.
    void LoadOpenedTermBase();
    // A new, empty termbase at the path (a file there is replaced), opened
    // with its first user; no language is shown until one is added.
    BOOL CreateTermBase(LPCSTR lpszPath);
    void LoadLanguages();
    void RefreshConcepts();
    // After an import or a conversion: fields, filters, languages and
    // concepts read again, no filter chosen.
    void ReloadStructure();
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
    CLanguageBlock* AddLanguageBlock(std::unique_ptr<CLayoutLanguage> language);
    // Blocks are laid out for at least this width.
    static constexpr int kMinimumBlockWidth = 450;
    static void DestroyBlockWindows(CLanguageBlock& block);

    // Saving and moving between concepts. Only a concept with something
    // typed or changed is written; an unchanged one leaves the file alone.
    // FALSE when the shown concept could not be saved; the user was told why.
    BOOL SaveConcept();
    // Before the shown concept gives way (another concept, a closed
    // termbase): TRUE when it was saved, or its save failed and the user
    // chose to lose the changes, which the blocks then no longer show.
    // FALSE: stay on it, with what was typed.
    BOOL SaveBeforeLeaving();
    void ReloadConcept();
    BOOL GoToConcept(long lcid, long conceptID, long langIndex);
    BOOL ConceptExists(long conceptID);
    BOOL IsFirstConcept() const { return !m_NavSet.m_bCanMovePrev; }
    BOOL IsLastConcept() const { return !m_NavSet.m_bCanMoveNext; }
    void RecalcLayout(BOOL bRedraw);
    // After the synonyms or related-items switch changed: blocks measured
    // again for the client width, stacked and redrawn.
    void ApplyShowSwitches();
    BOOL TermIsShown(long conceptID, long langIndex);

    // What the language blocks ask of the view.
    BOOL FocusNextBlock(CLayoutCtrl* pBlock);
    BOOL FocusPreviousBlock(CLayoutCtrl* pBlock);
    void OnSynonymLink(CLayoutCtrl* pBlock, const CUString& target);
    void OnRelatedLink(CLayoutCtrl* pBlock, const CUString& target);
    // The identifier the shown concept has in any block; -1 for a new one.
    long ShownConceptID() const;
    // A block saved a new concept under this identifier.
    void ConceptTakenBy(long conceptID);
    // The concept Next, else Previous, would show; -1 for none. Asked before
    // a deletion: a walk from a concept that is gone starts at the first one.
    long NeighbourConcept();
    // The block's term was the concept's last: show the neighbour asked for before.
    void ConceptGone(CLayoutCtrl* pBlock, long neighbour);
    // The related-term dialogs, when the program has them.
    std::function<void(CLayoutCtrl*)> m_selectRelated;
    std::function<void(CLayoutCtrl*)> m_removeRelated;
    void SelectRelatedTerms(CLayoutCtrl* pBlock);
    void RemoveRelatedTerms(CLayoutCtrl* pBlock);
    // The block whose term or field edit has the focus; null when the focus
    // is in no block's edit.
    CLayoutCtrl* FocusedBlock() const;

    BOOL m_bNewConcept;
    // The import and export wizards, when the program has them; their
    // commands stay greyed without.
    std::function<void(CTermBaseView*)> m_importWizard;
    std::function<void(CTermBaseView*)> m_exportWizard;
    // The converter of legacy termbases (source, new termbase; TRUE when it
    // worked, having opened the new termbase in the view) and the MultiTerm
    // backup import, when the program has them.
    std::function<BOOL(CTermBaseView*, LPCSTR, LPCSTR)> m_legacyConversion;
    std::function<void(CTermBaseView*)> m_backupImport;
    // The termbase this view opens into; the application's.
    CTermBaseSession* m_pSession;
    // The files opened or made here join it; the frame's (none in some tests).
    CMruFileList* m_pRecentFiles = nullptr;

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
    // Commands that nothing in the window offers (tbview_spare.cpp).
    afx_msg void OnNotImplemented();
    afx_msg void OnSpareCommand();
    afx_msg void OnUpdateNever(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSpareSelection(CCmdUI* pCmdUI);
    afx_msg void OnShowSynonyms();
    afx_msg void OnOptions();
    afx_msg void OnShowRels();
    afx_msg void OnUpdateShowSynonyms(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowRels(CCmdUI* pCmdUI);
    afx_msg void OnAddConcept();
    afx_msg void OnDeleteConcept();
    afx_msg void OnSaveConcept();
    afx_msg void OnUpdateOpenBlocks(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenBlocksNoFilter(CCmdUI* pCmdUI);
    afx_msg void OnBlockCommand(UINT nID);
    afx_msg void OnUpdateBlockCommand(CCmdUI* pCmdUI, UINT nID);
    afx_msg void OnFieldManager();
    afx_msg void OnConvertLegacy();
    afx_msg void OnUpdateConvertLegacy(CCmdUI* pCmdUI);
    afx_msg void OnBackupImport();
    afx_msg void OnUpdateBackupImport(CCmdUI* pCmdUI);
    afx_msg void OnFilters();
    afx_msg void OnEditUndo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditDelete();
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);

    // The field manager on the open termbase's definitions; TRUE when it
    // ended with Close and the definitions were written.
    BOOL RunFieldManager(BOOL bNewTermbase);

    // Find and replace: the conditions kept from one Find to the next, and
    // the results dialog, made when first needed.
    afx_msg void OnEditFind();
    afx_msg void OnCreateLink();
    afx_msg void OnUpdateCreateLink(CCmdUI* pCmdUI);
    CTermSearchResultDlg* SearchResults();
    const CFilterObj* SearchConditions() const { return m_pSearchConditions.get(); }

protected:
    void DeleteBlocks();
    // The blocks show their concept as the file holds it.
    void DiscardEdits();
    void FocusFirstTerm();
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
    void ForgetSearch();
    std::unique_ptr<CFilterObj> m_pSearchConditions;
    std::unique_ptr<CTermSearchResultDlg> m_pSearchResults;

    DECLARE_MESSAGE_MAP()
};
