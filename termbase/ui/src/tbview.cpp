// CTermBaseView: opening and closing a termbase, its language blocks and
// the walk through its concepts.
#include "tbview.h"

#include "termbase/tbfieldcache.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afx/file.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "afxui/mrulist.h"
#include "termbase/tbfilters.h"
#include "dao/dao.h"
#include "resource.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "tblanguagedlgs.h"
#include "tbsearchresultdlg.h"
#include "tbtermtext.h"
#include "tbusers.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

CString AppTitle()
{
    return TermBaseString(AFX_IDS_APP_TITLE);
}

void SetFrameTitle(const CString& title)
{
    if (CWnd* pFrame = AfxGetMainWnd())
        pFrame->SetWindowText(title);
}

} // namespace

// Most commands pair a handler with an update handler that enables or greys them. The two range
// entries send every ID from ID_TB_ADD_SYNONYM to ID_TB_TERM_DETAILS to the block handlers, so a
// new command numbered between them would land there as well.
BEGIN_MESSAGE_MAP(CTermBaseView, CWnd)
    ON_CBN_SELCHANGE(ID_TB_FILTER_COMBO, OnSelchangeFilter)
    ON_COMMAND(ID_TB_REFRESH_FILTER, OnRefreshFilter)
    ON_UPDATE_COMMAND_UI(ID_TB_REFRESH_FILTER, OnUpdateRefreshFilter)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateOpen)
    ON_COMMAND(ID_FILE_PRINT, OnNotImplemented)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateOpen)
    ON_COMMAND(ID_TB_NOT_IMPLEMENTED, OnNotImplemented)
    ON_UPDATE_COMMAND_UI(ID_TB_NOT_IMPLEMENTED, OnUpdateOpen)
    ON_COMMAND(ID_TB_SPARE_1, OnSpareCommand)
    ON_UPDATE_COMMAND_UI(ID_TB_SPARE_1, OnUpdateOpen)
    ON_COMMAND(ID_TB_SPARE_2, OnSpareCommand)
    ON_UPDATE_COMMAND_UI(ID_TB_SPARE_2, OnUpdateOpen)
    ON_COMMAND(ID_TB_SPARE_3, OnSpareCommand)
    ON_UPDATE_COMMAND_UI(ID_TB_SPARE_3, OnUpdateOpen)
    ON_COMMAND(ID_EDIT_REPLACE, OnSpareCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateNever)
    ON_COMMAND(ID_TB_SPARE_SELECTION, OnSpareCommand)
    ON_UPDATE_COMMAND_UI(ID_TB_SPARE_SELECTION, OnUpdateSpareSelection)
    ON_COMMAND(ID_TB_SHOW_SYNONYMS, OnShowSynonyms)
    ON_UPDATE_COMMAND_UI(ID_TB_SHOW_SYNONYMS, OnUpdateShowSynonyms)
    ON_COMMAND(ID_TB_SHOW_RELS, OnShowRels)
    ON_UPDATE_COMMAND_UI(ID_TB_SHOW_RELS, OnUpdateShowRels)
    ON_COMMAND(ID_TB_SAVE_NOW, OnSaveConcept)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_COMMAND(ID_TB_FIRST_CONCEPT, OnFirstConcept)
    ON_COMMAND(ID_TB_PREV_CONCEPT, OnPrevConcept)
    ON_COMMAND(ID_TB_NEXT_CONCEPT, OnNextConcept)
    ON_COMMAND(ID_TB_LAST_CONCEPT, OnLastConcept)
    ON_COMMAND(ID_TB_IMPORT_WIZARD, OnImportWizard)
    ON_COMMAND(ID_TB_EXPORT_WIZARD, OnExportWizard)
    ON_UPDATE_COMMAND_UI(ID_TB_IMPORT_WIZARD, OnUpdateImportWizard)
    ON_UPDATE_COMMAND_UI(ID_TB_EXPORT_WIZARD, OnUpdateExportWizard)
    ON_COMMAND(ID_TB_ADD_LANGUAGE, OnAddLanguage)
    ON_COMMAND(ID_TB_LANGUAGE_MANAGER, OnLanguageManager)
    ON_UPDATE_COMMAND_UI(ID_TB_ADD_LANGUAGE, OnUpdateOpen)
    ON_UPDATE_COMMAND_UI(ID_TB_LANGUAGE_MANAGER, OnUpdateOpenBlocks)
    ON_COMMAND(ID_TB_ADD_CONCEPT, OnAddConcept)
    ON_COMMAND(ID_TB_DELETE_CONCEPT, OnDeleteConcept)
    ON_COMMAND(ID_TB_SAVE_CONCEPT, OnSaveConcept)
    ON_UPDATE_COMMAND_UI(ID_TB_FIRST_CONCEPT, OnUpdateFirstPrev)
    ON_UPDATE_COMMAND_UI(ID_TB_PREV_CONCEPT, OnUpdateFirstPrev)
    ON_UPDATE_COMMAND_UI(ID_TB_NEXT_CONCEPT, OnUpdateNextLast)
    ON_UPDATE_COMMAND_UI(ID_TB_LAST_CONCEPT, OnUpdateNextLast)
    ON_UPDATE_COMMAND_UI(ID_TB_SAVE_CONCEPT, OnUpdateOpenBlocks)
    ON_UPDATE_COMMAND_UI(ID_TB_ADD_CONCEPT, OnUpdateOpenBlocksNoFilter)
    ON_UPDATE_COMMAND_UI(ID_TB_DELETE_CONCEPT, OnUpdateOpenBlocksNoFilter)
    ON_COMMAND_RANGE(ID_TB_ADD_SYNONYM, ID_TB_TERM_DETAILS, OnBlockCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TB_ADD_SYNONYM, ID_TB_TERM_DETAILS, OnUpdateBlockCommand)
    ON_COMMAND(ID_TB_FIELD_MANAGER, OnFieldManager)
    ON_UPDATE_COMMAND_UI(ID_TB_FIELD_MANAGER, OnUpdateOpen)
    ON_COMMAND(ID_TB_FILTERS, OnFilters)
    ON_UPDATE_COMMAND_UI(ID_TB_FILTERS, OnUpdateOpen)
    ON_COMMAND(ID_TB_CONVERT_LEGACY, OnConvertLegacy)
    ON_UPDATE_COMMAND_UI(ID_TB_CONVERT_LEGACY, OnUpdateConvertLegacy)
    ON_COMMAND(ID_TB_IMPORT, OnBackupImport)
    ON_UPDATE_COMMAND_UI(ID_TB_IMPORT, OnUpdateBackupImport)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_TB_EDIT_DELETE, OnEditDelete)
    ON_COMMAND(ID_TB_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_TB_EDIT_DELETE, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_TB_SELECT_ALL, OnUpdateEditSelectAll)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_TB_CREATE_LINK, OnCreateLink)
    ON_UPDATE_COMMAND_UI(ID_TB_CREATE_LINK, OnUpdateCreateLink)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateOpenBlocks)
    ON_COMMAND(ID_TB_OPTIONS, OnOptions)
    ON_UPDATE_COMMAND_UI(ID_TB_OPTIONS, OnUpdateOpen)
END_MESSAGE_MAP()

CLanguageBlock::CLanguageBlock() = default;

// The window goes before the language data it shows.
CLanguageBlock::~CLanguageBlock()
{
    m_pCtrl.reset();
    m_pLanguage.reset();
}

// Valid only once the block has its control, which AddLanguageBlock creates before it stores the
// block.
CUEditCtrl& CLanguageBlock::Term() const
{
    return m_pCtrl->TermEdit();
}

CTermBaseView::CTermBaseView() : m_bNewConcept(FALSE), m_pSession(NULL), m_NavSet(NULL)
{
    // -1 stands for no current concept. CloseTermBase puts the same three values back.
    m_NavSet.m_nCurrentConcept = -1;
    m_NavSet.m_bCanMovePrev = FALSE;
    m_NavSet.m_bCanMoveNext = FALSE;
}

CTermBaseView::~CTermBaseView()
{
    // The blocks go while the view still exists, because their controls were created as its
    // children and hold a pointer to it.
    DeleteBlocks();
}

// Opens the file and settles the user, but loads no filters, languages or concepts;
// OpenFromCommandLine follows it with LoadOpenedTermBase. Callers close the previous termbase
// first.
BOOL CTermBaseView::OpenTermBase(LPCSTR lpszPath)
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL)
        return FALSE;
    // The session shows why a file cannot be opened and leaves it closed.
    if (!pSession->Open(lpszPath))
        return FALSE;
    CUserDlg users(this);
    // The user must be known before the languages are read, since LoadLanguages selects them by
    // user ID. Cancelling this dialog closes the file again.
    if (users.DoModal() != IDOK) {
        CloseTermBase();
        return FALSE;
    }
    SetFrameTitle(AppTitle() + " - " + lpszPath);
    return TRUE;
}

// Returns TRUE when nothing is open, so callers can use it as a plain precondition. FALSE means
// that the termbase is still open and nothing has been taken down.
BOOL CTermBaseView::CloseTermBase()
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL || !pSession->IsOpen())
        return TRUE;
    // What was typed into the shown concept goes to the file before its
    // blocks do; a save that fails keeps the termbase open unless the user
    // chooses to lose the changes.
    if (!SaveBeforeLeaving())
        return FALSE;
    // Everything that was read from the termbase is dropped before the session closes.
    DeleteBlocks();
    ForgetSearch();
    m_Filters.clear();
    m_pFilter = nullptr;
    // The combo may not have been created yet, or its window may already be gone.
    if (m_pFilterCombo != NULL && m_pFilterCombo->m_hWnd != NULL)
        m_pFilterCombo->ResetContent();
    m_NavSet.m_nCurrentConcept = -1;
    m_NavSet.m_bCanMovePrev = m_NavSet.m_bCanMoveNext = FALSE;
    pSession->Close();
    SetFrameTitle(AppTitle());
    return TRUE;
}

// File Open uses this path too. A refused save stops it before the new file is touched, but if the
// new file then fails to open, the former termbase is already closed. Only a path that opened
// joins the recent files.
BOOL CTermBaseView::OpenFromCommandLine(LPCSTR lpszPath)
{
    if (!CloseTermBase() || !OpenTermBase(lpszPath))
        return FALSE;
    if (m_pRecentFiles != nullptr)
        m_pRecentFiles->Add(lpszPath);
    LoadOpenedTermBase();
    return TRUE;
}

void CTermBaseView::LoadOpenedTermBase()
{
    // The filters come before the languages because LoadLanguages ends in RefreshConcepts, which
    // consults the current filter. StackPanes needs the blocks that LoadLanguages makes.
    LoadFilters();
    FillFilterCombo(-1);
    LoadLanguages();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnFileOpen()
{
    CFileDialog dlg(TRUE, "*.tdb", NULL, OFN_HIDEREADONLY, TermBaseString(IDS_TB_FILE_FILTER), this);
    if (dlg.DoModal() != IDOK)
        return;
    OpenFromCommandLine(dlg.GetPathName());
}

void CTermBaseView::OnFileNew()
{
    // The overwrite prompt gets the user's consent here, which is why CreateTermBase deletes an
    // existing file without asking.
    CFileDialog dlg(FALSE, "*.tdb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TermBaseString(IDS_TB_NEW_FILE_FILTER), this);
    // The dialog structure keeps only a pointer to the title, so the string needs a variable that
    // lives until DoModal returns.
    const CString title = TermBaseString(IDS_TB_NEW_TERMBASE_TITLE);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return;
    CreateTermBase(dlg.GetPathName());
}

BOOL CTermBaseView::CreateTermBase(LPCSTR lpszPath)
{
    // Closing comes first because the chosen path may be that of the termbase now open, whose file
    // is deleted below.
    if (!CloseTermBase())
        return FALSE;
    if (CFileStatus status; CFile::GetStatus(lpszPath, status)) {
        try {
            CFile::Remove(lpszPath);
        } catch (CFileException* e) {
            e->ReportError();
            // MFC throws exceptions by pointer, so the handler has to delete this one.
            e->Delete();
            return FALSE;
        }
    }
    // A failed creation shows when the file is opened.
    CreateTermBaseDatabase(lpszPath);
    if (!OpenTermBase(lpszPath))
        return FALSE;
    // A new termbase is offered its first fields at once.
    RunFieldManager(TRUE);
    if (m_pRecentFiles != nullptr)
        m_pRecentFiles->Add(lpszPath);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CTermBaseView::OnFileClose()
{
    CloseTermBase();
}

// Destroys only the window; the control object stays until its block is freed. A block without a
// control, or with one that has no window, is passed over.
void CTermBaseView::DestroyBlockWindows(CLanguageBlock& block)
{
    if (block.m_pCtrl && block.m_pCtrl->m_hWnd != NULL)
        block.m_pCtrl->DestroyWindow();
}

void CTermBaseView::DeleteBlocks()
{
    // All windows are destroyed before the first block is freed, so no pane is left on screen
    // while its data goes away.
    for (auto& block : m_Blocks)
        DestroyBlockWindows(*block);
    m_Blocks.clear();
}

BOOL CTermBaseView::ShowsLanguage(long lcid) const
{
    for (const auto& block : m_Blocks)
        if (block->m_nLCID == lcid)
            return TRUE;
    return FALSE;
}

CLanguageBlock* CTermBaseView::AddLanguageBlock(std::unique_ptr<CLayoutLanguage> language)
{
    auto block = std::make_unique<CLanguageBlock>();
    // The LCID is copied before the move below empties the language pointer.
    block->m_nLCID = language->m_nLCID;
    block->m_pLanguage = std::move(language);
    block->m_pCtrl = std::make_unique<CLayoutCtrl>();
    // The control gets a plain pointer to the language data. The block owns both, and its
    // destructor releases the control first.
    block->m_pCtrl->SetData(block->m_pLanguage.get(), this);
    block->m_pCtrl->SetDetails(FALSE);
    // On failure the block and its language are freed here and m_Blocks is unchanged.
    if (!block->m_pCtrl->Create(this))
        return nullptr;
    CRect client;
    GetClientRect(&client);
    // Only the size is set, because SWP_NOMOVE ignores the two zeros; the width never falls below
    // kMinimumBlockWidth. Since SWP_NOREDRAW suppresses painting, callers repaint when they are
    // done.
    block->m_pCtrl->SetWindowPos(NULL, 0, 0, std::max<int>(client.Width(), kMinimumBlockWidth), client.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    block->m_pCtrl->ShowWindow(SW_SHOW);
    m_Blocks.push_back(std::move(block));
    // The pointer stays valid while further blocks are added, since each block is allocated
    // separately, but not after DeleteBlocks.
    return m_Blocks.back().get();
}

CLanguageBlock* CTermBaseView::AddLanguageBlock(long lcid)
{
    auto language = std::make_unique<CLayoutLanguage>();
    language->SetLanguage(lcid, TermBaseGetDatabase());
    language->m_nOrder = static_cast<int>(m_Blocks.size());
    return AddLanguageBlock(std::move(language));
}

void CTermBaseView::LoadLanguages()
{
    DeleteBlocks();
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL)
        return;
    CString sql;
    // Each user has an own choice and order of languages, so the blocks follow the user picked
    // when the termbase was opened.
    sql.Format("SELECT GDLanguages.LCID, GDLanguages.LanguageOrder FROM GDLanguages WHERE "
               "(((GDLanguages.UserID)=%ld)) ORDER BY GDLanguages.LanguageOrder",
               TermBaseGetUserID());
    CLayoutLanguageSet languages(pDB);
    try {
        languages.Open(dbOpenSnapshot, sql);
        for (; !languages.IsEOF(); languages.MoveNext()) {
            auto language = std::make_unique<CLayoutLanguage>();
            language->LoadFieldLayout(&languages);
            AddLanguageBlock(std::move(language));
        }
        languages.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (languages.IsOpen())
            languages.Close();
    }
    // This runs after an error too, so the languages read before it still show a concept.
    RefreshConcepts();
}

// Collects what limits the walk through the concepts: the shown languages and, only when a filter
// is active, the concept IDs it found.
void CTermBaseView::FillNavigationView(CNavigationView& view) const
{
    for (const auto& block : m_Blocks)
        view.m_Languages.Add(static_cast<DWORD>(block->m_nLCID));
    if (m_pFilter != NULL)
        view.m_FilterResult.Copy(m_FilterResult);
}

// Chooses the concept to show after the filter or the languages have changed. It starts again from
// the first suitable concept and does not try to keep the one shown before.
void CTermBaseView::RefreshConcepts()
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL || !pSession->IsOpen())
        return;
    long current = -1;
    bool any = false;
    if (m_pFilter != NULL) {
        m_FilterResult.RemoveAll();
        m_pFilter->GetConceptIDs(m_FilterResult);
        any = m_FilterResult.GetSize() > 0;
        // The first concept of the result that has a term in a shown language.
        for (INT_PTR i = 0; i < m_FilterResult.GetSize() && current == -1; ++i)
            for (const auto& block : m_Blocks)
                if (pSession->m_TermsTable.SeekTerm(block->m_nLCID, static_cast<long>(m_FilterResult[i]), -1)) {
                    current = static_cast<long>(m_FilterResult[i]);
                    break;
                }
        if (current == -1) {
            TermBaseMessage(IDS_TB_NO_FILTER_MATCH);
            DropFilter();
            // The second pass is meant to take the unfiltered branch. It relies on DropFilter
            // clearing m_pFilter; otherwise the recursion would not end.
            RefreshConcepts();
            return;
        }
        m_NavSet.m_nCurrentConcept = current;
    } else {
        CNavigationView view;
        FillNavigationView(view);
        m_NavSet.m_nCurrentConcept = -1;
        // Moving on from -1 leads to the first concept. Without blocks the move is not attempted.
        any = !m_Blocks.empty() && m_NavSet.Move(view, NULL, NAV_NEXT);
        current = any ? m_NavSet.m_nCurrentConcept : -1;
        m_NavSet.m_nCurrentConcept = current;
    }
    if (any && current != -1) {
        LoadConcept(current);
        m_bNewConcept = FALSE;
    } else {
        // With no concept to show, each block loads -1. The new-concept flag is set only if there
        // is a block to type into.
        LoadConcept(-1);
        m_bNewConcept = !m_Blocks.empty();
    }
    // This comes last because the current concept has to be settled first.
    ComputeCanMove();
}

// Loads one concept into all blocks. A caller may ask for a certain term in one language:
// LoadConcept(12, 1031, 3) passes index 3 to the block with LCID 1031 and -1 to the others. It
// does not ask for a save, so a caller that must keep typed text saves beforehand.
void CTermBaseView::LoadConcept(long conceptID, long lcidOfTerm, long langIndex)
{
    for (auto& block : m_Blocks) {
        const long wanted = block->m_nLCID == lcidOfTerm ? langIndex : -1;
        block->m_pLanguage->LoadTerms(conceptID < 0 ? -1 : conceptID, wanted);
        // The active field is released before RefreshContent brings in the newly loaded terms.
        block->m_pCtrl->Fields().DeactivateField();
        block->m_pCtrl->RefreshContent(FALSE);
    }
    RecalcLayout(FALSE);
}

// Reads the edit control, so text not yet saved is included. The index is not checked and must lie
// within m_Blocks.
CString CTermBaseView::BlockTermText(int i) const
{
    const CLanguageBlock& block = *m_Blocks[static_cast<size_t>(i)];
    return TermDisplayText(block.Term().GetTaggedText(block.m_nLCID));
}


void CTermBaseView::OnImportWizard()
{
    if (!m_importWizard || !IsOpen())
        return;
    m_importWizard(this);
    // The reload happens however the wizard ended, since it reports no result here.
    ReloadStructure();
}

// Whatever an import did, the fields, filters, languages and concepts are
// read again; no filter is chosen afterwards.
void CTermBaseView::ReloadStructure()
{
    CFieldsDBCache fields;
    fields.LoadFieldDefs(TRUE, TermBaseGetDatabase());
    LoadFilters();
    FillFilterCombo(-1);
    // This replaces all blocks, so the view returns to a first concept and does not stay on the
    // one shown before the import.
    LoadLanguages();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnExportWizard()
{
    // Unlike the import, an export is followed by no reload.
    if (m_exportWizard && IsOpen())
        m_exportWizard(this);
}

void CTermBaseView::OnUpdateImportWizard(CCmdUI* pCmdUI)
{
    // The same condition guards OnImportWizard, so the command does nothing even if it arrives
    // while disabled.
    pCmdUI->Enable(m_importWizard && IsOpen());
}

void CTermBaseView::OnUpdateExportWizard(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_exportWizard && IsOpen());
}

void CTermBaseView::OnUpdateOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen());
}

void CTermBaseView::OnAddLanguage()
{
    if (!IsOpen())
        return;
    CSelectLanguageDlg dlg(this);
    dlg.SetView(this);
    if (dlg.DoModal() != IDOK)
        return;
    // -1 means that the dialog was accepted without a language to add, so a repaint is enough.
    if (dlg.m_nLCID == -1) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    // Tested before the block is made, so that no pane or saved order is left behind for a
    // language without a code page record.
    if (FindCodePageRecordForISOCode(dlg.m_strCode, CPMASK_WINDOWS) == NULL) {
        TermBaseMessage(IDS_TB_NO_LANGUAGE_INFO);
        return;
    }
    CLanguageBlock* pBlock = AddLanguageBlock(dlg.m_nLCID);
    if (pBlock == nullptr)
        return;
    // The count already includes the new block: added to two languages, it gets order 3.
    // LoadLanguages sorts by this stored value.
    SaveLanguageOrder(dlg.m_nLCID, static_cast<long>(m_Blocks.size()));
    // The user's layout of the language starts with its term style.
    pBlock->m_pLanguage->m_bNew = FALSE;
    pBlock->m_pLanguage->SaveFieldLayout();
    // Before the first language was added there was no concept to navigate to, so one has to be
    // looked for now.
    if (m_Blocks.size() == 1)
        RefreshConcepts();
    else {
        // Only the new block loads the shown concept; the others keep what the user typed.
        pBlock->m_pLanguage->LoadTerms(m_NavSet.m_nCurrentConcept > 0 ? m_NavSet.m_nCurrentConcept : -1, -1);
        pBlock->m_pCtrl->RefreshContent(FALSE);
    }
    // The layout is settled before EditLayout, so the user chooses the fields with the new pane in
    // place.
    RecalcLayout(TRUE);
    // The new language's fields are chosen at once.
    pBlock->m_pCtrl->EditLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnLanguageManager()
{
    CManageLanguagesDlg dlg(this);
    dlg.SetView(this);
    // The dialog's result is not consulted; the panes are stacked and repainted however it was
    // closed.
    dlg.DoModal();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
