// CTermBaseView: opening and closing a termbase, its language blocks and
// the walk through its concepts.
#include "tbview.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbcontrols.h"
#include "tbusers.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

constexpr int kBlockHeight = 64;
constexpr int kMinimumWidth = 450;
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

// The term as the user reads it: the stored tagged UTF-8 without its tags.
CString DisplayText(const CString& utf8)
{
    CUString text;
    Utf8ToUnicode(utf8, text);
    StripTags(text);
    CString shown;
    UnicodeToUtf8(text, shown);
    return shown;
}

} // namespace

BEGIN_MESSAGE_MAP(CTermBaseView, CWnd)
    ON_WM_SIZE()
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_TB_FIRST_CONCEPT, OnFirstConcept)
    ON_COMMAND(ID_TB_PREV_CONCEPT, OnPrevConcept)
    ON_COMMAND(ID_TB_NEXT_CONCEPT, OnNextConcept)
    ON_COMMAND(ID_TB_LAST_CONCEPT, OnLastConcept)
    ON_UPDATE_COMMAND_UI(ID_TB_FIRST_CONCEPT, OnUpdateFirstPrev)
    ON_UPDATE_COMMAND_UI(ID_TB_PREV_CONCEPT, OnUpdateFirstPrev)
    ON_UPDATE_COMMAND_UI(ID_TB_NEXT_CONCEPT, OnUpdateNextLast)
    ON_UPDATE_COMMAND_UI(ID_TB_LAST_CONCEPT, OnUpdateNextLast)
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

void CTermBaseView::OnFileClose()
{
    CloseTermBase();
}

void CTermBaseView::DeleteBlocks()
{
    for (auto& block : m_Blocks) {
        if (block->m_pHeader && block->m_pHeader->m_hWnd != NULL)
            block->m_pHeader->DestroyWindow();
        if (block->m_pTerm && block->m_pTerm->m_hWnd != NULL)
            block->m_pTerm->DestroyWindow();
    }
    m_Blocks.clear();
}

void CTermBaseView::AddLanguageBlock(long lcid)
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
}

void CTermBaseView::RefreshConcepts()
{
    CTermBaseSession* pSession = m_pSession;
    if (pSession == NULL || !pSession->IsOpen())
        return;
    CNavigationView view;
    FillNavigationView(view);
    m_NavSet.m_nCurrentConcept = -1;
    if (!m_Blocks.empty() && m_NavSet.Move(view, NULL, NAV_NEXT)) {
        LoadConcept(m_NavSet.m_nCurrentConcept);
        m_bNewConcept = FALSE;
    } else {
        m_NavSet.m_nCurrentConcept = -1;
        LoadConcept(-1);
        m_bNewConcept = !m_Blocks.empty();
    }
    m_NavSet.m_bCanMovePrev = m_NavSet.CanMove(view, NULL, NAV_PREVIOUS);
    m_NavSet.m_bCanMoveNext = m_NavSet.CanMove(view, NULL, NAV_NEXT);
}

void CTermBaseView::LoadConcept(long conceptID)
{
    CTermBaseSession* pSession = m_pSession;
    for (auto& block : m_Blocks) {
        CString text;
        block->m_nConceptID = -1;
        block->m_nLangIndex = -1;
        if (conceptID >= 0 && pSession != NULL && pSession->m_TermsTable.SeekTerm(block->m_nLCID, conceptID, -1)) {
            block->m_nConceptID = conceptID;
            block->m_nLangIndex = pSession->m_TermsTable.m_LangIndex;
            text = DisplayText(pSession->m_TermsTable.m_GDString);
        }
        if (block->m_pTerm)
            block->m_pTerm->SetWindowText(text);
    }
}

CString CTermBaseView::BlockTermText(int i) const
{
    CString text;
    if (const auto& term = m_Blocks[static_cast<size_t>(i)]->m_pTerm)
        term->GetWindowText(text);
    return text;
}

void CTermBaseView::MoveConcept(int nType)
{
    if (m_Blocks.empty())
        return;
    CNavigationView view;
    FillNavigationView(view);
    if (m_NavSet.Move(view, NULL, nType))
        LoadConcept(m_NavSet.m_nCurrentConcept);
    m_NavSet.m_bCanMovePrev = m_NavSet.CanMove(view, NULL, NAV_PREVIOUS);
    m_NavSet.m_bCanMoveNext = m_NavSet.CanMove(view, NULL, NAV_NEXT);
}

void CTermBaseView::OnFirstConcept() { MoveConcept(NAV_FIRST); }
void CTermBaseView::OnPrevConcept() { MoveConcept(NAV_PREVIOUS); }
void CTermBaseView::OnNextConcept() { MoveConcept(NAV_NEXT); }
void CTermBaseView::OnLastConcept() { MoveConcept(NAV_LAST); }

void CTermBaseView::OnUpdateFirstPrev(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_Blocks.empty() && m_NavSet.m_bCanMovePrev);
}

void CTermBaseView::OnUpdateNextLast(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_Blocks.empty() && m_NavSet.m_bCanMoveNext);
}

void CTermBaseView::StackPanes()
{
    if (m_Blocks.empty() || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() < kMinimumWidth ? kMinimumWidth : client.Width();
    int y = client.top;
    for (auto& block : m_Blocks) {
        if (block->m_pHeader)
            block->m_pHeader->MoveWindow(client.left + 8, y + 6, width - 16, 18);
        if (block->m_pTerm)
            block->m_pTerm->MoveWindow(client.left + 8, y + 28, width - 16, 26);
        y += kBlockHeight;
    }
}

void CTermBaseView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    StackPanes();
}
