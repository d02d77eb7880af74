// CTermBaseView: opening and closing a termbase, its language blocks and
// the walk through its concepts.
#include "tbview.h"

#include "termbase/tbfieldcache.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afx/file.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "termbase/tbfilters.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbcontrols.h"
#include "tblanguagedlgs.h"
#include "tbtermtext.h"
#include "tbusers.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

constexpr UINT kFirstBlockControl = 2000;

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

BEGIN_MESSAGE_MAP(CTermBaseView, CWnd)
    ON_CBN_SELCHANGE(ID_TB_FILTER_COMBO, OnSelchangeFilter)
    ON_COMMAND(ID_TB_REFRESH_FILTER, OnRefreshFilter)
    ON_UPDATE_COMMAND_UI(ID_TB_REFRESH_FILTER, OnUpdateRefreshFilter)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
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
END_MESSAGE_MAP()

CTermBaseView::CTermBaseView() : m_bNewConcept(FALSE), m_pSession(NULL), m_NavSet(NULL)
{
    m_NavSet.m_nCurrentConcept = -1;
    m_NavSet.m_bCanMovePrev = FALSE;
    m_NavSet.m_bCanMoveNext = FALSE;
}

CTermBaseView::~CTermBaseView()
{
    DeleteBlocks();
}

BOOL CTermBaseView::OpenTermBase(LPCSTR lpszPath)
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL)
        return FALSE;
    // The session shows why a file cannot be opened and leaves it closed.
    if (!pSession->Open(lpszPath))
        return FALSE;
    CUserDlg users(this);
    if (users.DoModal() != IDOK) {
        CloseTermBase();
        return FALSE;
    }
    SetFrameTitle(AppTitle() + " - " + lpszPath);
    return TRUE;
}

void CTermBaseView::CloseTermBase()
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL || !pSession->IsOpen())
        return;
    DeleteBlocks();
    m_Filters.clear();
    m_pFilter = nullptr;
    if (m_pFilterCombo != NULL && m_pFilterCombo->m_hWnd != NULL)
        m_pFilterCombo->ResetContent();
    m_NavSet.m_nCurrentConcept = -1;
    m_NavSet.m_bCanMovePrev = m_NavSet.m_bCanMoveNext = FALSE;
    pSession->Close();
    SetFrameTitle(AppTitle());
}

BOOL CTermBaseView::OpenFromCommandLine(LPCSTR lpszPath)
{
    CloseTermBase();
    if (!OpenTermBase(lpszPath))
        return FALSE;
    LoadFilters();
    FillFilterCombo(-1);
    LoadLanguages();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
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
    CFileDialog dlg(FALSE, "*.tdb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TermBaseString(IDS_TB_NEW_FILE_FILTER), this);
    const CString title = TermBaseString(IDS_TB_NEW_TERMBASE_TITLE);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return;
    CreateTermBase(dlg.GetPathName());
}

BOOL CTermBaseView::CreateTermBase(LPCSTR lpszPath)
{
    CloseTermBase();
    if (CFileStatus status; CFile::GetStatus(lpszPath, status)) {
        try {
            CFile::Remove(lpszPath);
        } catch (CFileException* e) {
            e->ReportError();
            e->Delete();
            return FALSE;
        }
    }
    // A failed creation shows when the file is opened.
    CreateTermBaseDatabase(lpszPath);
    if (!OpenTermBase(lpszPath))
        return FALSE;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CTermBaseView::OnFileClose()
{
    CloseTermBase();
}

void CTermBaseView::DestroyBlockWindows(CLanguageBlock& block)
{
    if (block.m_pHeader && block.m_pHeader->m_hWnd != NULL)
        block.m_pHeader->DestroyWindow();
    if (block.m_pTerm && block.m_pTerm->m_hWnd != NULL)
        block.m_pTerm->DestroyWindow();
}

void CTermBaseView::DeleteBlocks()
{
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

CLanguageBlock* CTermBaseView::AddLanguageBlock(long lcid)
{
    auto block = std::make_unique<CLanguageBlock>();
    block->m_nLCID = lcid;
    const UINT id = kFirstBlockControl + 2 * static_cast<UINT>(m_Blocks.size());
    const RECT none = {0, 0, 0, 0};
    block->m_pHeader = CreateBlockLabel(this, none, id);
    block->m_pTerm = CreateTermEdit(this, none, id + 1);
    if (block->m_pHeader)
        block->m_pHeader->SetWindowText(GetLanguageName(lcid));
    m_Blocks.push_back(std::move(block));
    return m_Blocks.back().get();
}

void CTermBaseView::LoadLanguages()
{
    DeleteBlocks();
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL)
        return;
    CString sql;
    sql.Format("SELECT GDLanguages.LCID, GDLanguages.LanguageOrder FROM GDLanguages WHERE "
               "(((GDLanguages.UserID)=%ld)) ORDER BY GDLanguages.LanguageOrder",
               TermBaseGetUserID());
    CDaoRecordset languages(pDB);
    try {
        languages.Open(dbOpenSnapshot, sql);
        for (; !languages.IsEOF(); languages.MoveNext())
            AddLanguageBlock(languages.GetFieldValue(0).lVal);
        languages.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (languages.IsOpen())
            languages.Close();
    }
    RefreshConcepts();
}

void CTermBaseView::FillNavigationView(CNavigationView& view) const
{
    for (const auto& block : m_Blocks)
        view.m_Languages.Add(static_cast<DWORD>(block->m_nLCID));
    if (m_pFilter != NULL)
        view.m_FilterResult.Copy(m_FilterResult);
}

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
            RefreshConcepts();
            return;
        }
        m_NavSet.m_nCurrentConcept = current;
    } else {
        CNavigationView view;
        FillNavigationView(view);
        m_NavSet.m_nCurrentConcept = -1;
        any = !m_Blocks.empty() && m_NavSet.Move(view, NULL, NAV_NEXT);
        current = any ? m_NavSet.m_nCurrentConcept : -1;
        m_NavSet.m_nCurrentConcept = current;
    }
    if (any && current != -1) {
        LoadConcept(current);
        m_bNewConcept = FALSE;
    } else {
        LoadConcept(-1);
        m_bNewConcept = !m_Blocks.empty();
    }
    ComputeCanMove();
}

void CTermBaseView::LoadConcept(long conceptID, long lcidOfTerm, long langIndex)
{
    CTermBaseSession* pSession = m_pSession;
    for (auto& block : m_Blocks) {
        const long wanted = block->m_nLCID == lcidOfTerm ? langIndex : -1;
        block->m_nConceptID = -1;
        block->m_nLangIndex = -1;
        block->m_strStoredText.Empty();
        if (conceptID >= 0 && pSession != NULL && pSession->m_TermsTable.SeekTerm(block->m_nLCID, conceptID, wanted)) {
            block->m_nConceptID = conceptID;
            block->m_nLangIndex = pSession->m_TermsTable.m_LangIndex;
            Utf8ToUnicode(pSession->m_TermsTable.m_GDString, block->m_strStoredText);
        }
        if (block->m_pTerm)
            block->m_pTerm->SetWindowText(TermDisplayText(block->m_strStoredText));
    }
}

CString CTermBaseView::BlockTermText(int i) const
{
    CString text;
    if (const auto& term = m_Blocks[static_cast<size_t>(i)]->m_pTerm)
        term->GetWindowText(text);
    return text;
}


void CTermBaseView::OnImportWizard()
{
    if (!m_importWizard || !IsOpen())
        return;
    m_importWizard(this);
    // Whatever the wizard did, the fields, filters, languages and concepts
    // are read again; no filter is chosen afterwards.
    CFieldsDBCache fields;
    fields.LoadFieldDefs(TRUE, TermBaseGetDatabase());
    LoadFilters();
    FillFilterCombo(-1);
    LoadLanguages();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnExportWizard()
{
    if (m_exportWizard && IsOpen())
        m_exportWizard(this);
}

void CTermBaseView::OnUpdateImportWizard(CCmdUI* pCmdUI)
{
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
    if (dlg.m_nLCID == -1) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    if (FindCodePageRecordForISOCode(dlg.m_strCode, CPMASK_WINDOWS) == NULL) {
        TermBaseMessage(IDS_TB_NO_LANGUAGE_INFO);
        return;
    }
    CLanguageBlock* pBlock = AddLanguageBlock(dlg.m_nLCID);
    SaveLanguageOrder(dlg.m_nLCID, static_cast<long>(m_Blocks.size()));
    if (m_Blocks.size() == 1)
        RefreshConcepts();
    else if (m_NavSet.m_nCurrentConcept > 0) {
        // Only the new block loads the shown concept; the others keep what the user typed.
        const long current = m_NavSet.m_nCurrentConcept;
        if (m_pSession->m_TermsTable.SeekTerm(pBlock->m_nLCID, current, -1)) {
            pBlock->m_nConceptID = current;
            pBlock->m_nLangIndex = m_pSession->m_TermsTable.m_LangIndex;
            Utf8ToUnicode(m_pSession->m_TermsTable.m_GDString, pBlock->m_strStoredText);
            if (pBlock->m_pTerm)
                pBlock->m_pTerm->SetWindowText(TermDisplayText(pBlock->m_strStoredText));
        }
    }
    RecalcLayout(TRUE);
}

void CTermBaseView::OnLanguageManager()
{
    CManageLanguagesDlg dlg(this);
    dlg.SetView(this);
    dlg.DoModal();
    StackPanes();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
