// CTermBaseView: saving the shown concept, adding and deleting concepts,
// and the moves between concepts.
#include "tbview.h"

#include <algorithm>
#include <vector>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbtermtext.h"
#include "termbase/tbdelete.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"

BOOL CTermBaseView::IsOpen() const
{
    return m_pSession != NULL && m_pSession->IsOpen();
}

void CTermBaseView::ComputeCanMove()
{
    CNavigationView view;
    FillNavigationView(view);
    m_NavSet.m_bCanMovePrev = !m_Blocks.empty() && m_NavSet.CanMove(view, m_pFilter, NAV_PREVIOUS);
    m_NavSet.m_bCanMoveNext = !m_Blocks.empty() && m_NavSet.CanMove(view, m_pFilter, NAV_NEXT);
}

void CTermBaseView::SaveConcept()
{
    if (!IsOpen())
        return;
    long conceptID = -1;
    for (const auto& block : m_Blocks)
        if (block->m_nConceptID != -1) {
            conceptID = block->m_nConceptID;
            break;
        }
    const bool isNew = conceptID == -1;

    // Which blocks have something to save; a new concept takes its
    // identifier only when one has, so no identifier is used up in vain.
    std::vector<CLanguageBlock*> toSave;
    for (auto& block : m_Blocks) {
        const CString shown = BlockTermText(static_cast<int>(&block - &m_Blocks[0]));
        if (shown.IsEmpty() && block->m_strStoredText.IsEmpty()) {
            if (m_bNewConcept) {
                CString message;
                message.Format(TermBaseString(IDS_TB_EMPTY_TERM), static_cast<LPCSTR>(GetLanguageName(block->m_nLCID)));
                AfxMessageBox(message, MB_OK);
            }
            continue;
        }
        toSave.push_back(block.get());
    }
    if (isNew && !toSave.empty())
        conceptID = TakeNextConceptID(&m_pSession->m_DB);
    if (conceptID < 0)
        toSave.clear();

    int saved = 0;
    for (CLanguageBlock* block : toSave) {
        const int index = static_cast<int>(
            std::find_if(m_Blocks.begin(), m_Blocks.end(), [&](const auto& b) { return b.get() == block; }) -
            m_Blocks.begin());
        CTermVal term;
        term.m_pDatabase = &m_pSession->m_DB;
        term.m_nConceptID = conceptID;
        term.m_nLCID = block->m_nLCID;
        term.m_nLangIndex = isNew ? 1 : block->m_nLangIndex;
        term.m_strStoredText = block->m_strStoredText;
        term.m_strText = TermTextToStore(BlockTermText(index), block->m_strStoredText);
        term.m_nUserCreated = term.m_nUserModified = m_pSession->m_nUserID;
        term.Save(&m_pSession->m_DB, FALSE);
        ++saved;
        block->m_nConceptID = term.m_strText.IsEmpty() ? -1 : conceptID;
        block->m_nLangIndex = term.m_strText.IsEmpty() ? -1 : term.m_nLangIndex;
        block->m_strStoredText = term.m_strText;
    }

    if (m_bNewConcept && saved == 0) {
        CNavigationView view;
        FillNavigationView(view);
        m_NavSet.Move(view, m_pFilter, NAV_LAST);
    } else if ((m_bNewConcept || m_NavSet.m_nCurrentConcept == -1) && saved > 0) {
        m_NavSet.m_nCurrentConcept = conceptID;
        ComputeCanMove();
    }
    if (saved > 0)
        m_bNewConcept = FALSE;
}

void CTermBaseView::ReloadConcept()
{
    if (m_Blocks.empty() || !IsOpen())
        return;
    LoadConcept(m_NavSet.m_nCurrentConcept);
    if (m_Blocks[0]->m_pTerm)
        m_Blocks[0]->m_pTerm->SetFocus();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CTermBaseView::GoToConcept(long lcid, long conceptID, long langIndex)
{
    SaveConcept();
    CNavigationView view;
    FillNavigationView(view);
    if (!m_NavSet.TermIsShown(view, m_pFilter, conceptID, langIndex)) {
        TermBaseMessage(m_pFilter != nullptr ? IDS_TB_OUTSIDE_FILTER : IDS_TB_RELATED_GONE);
        return FALSE;
    }
    m_NavSet.m_nCurrentConcept = conceptID;
    LoadConcept(conceptID, lcid, langIndex);
    if (!m_Blocks.empty() && m_Blocks[0]->m_pTerm)
        m_Blocks[0]->m_pTerm->SetFocus();
    ComputeCanMove();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

BOOL CTermBaseView::HasAnyTerm()
{
    return IsOpen() && RowExists("SELECT ConceptID from GDMain");
}

BOOL CTermBaseView::RowExists(LPCSTR lpszSQL)
{
    CDaoRecordset set(&m_pSession->m_DB);
    try {
        set.Open(dbOpenSnapshot, lpszSQL);
        const BOOL exists = !set.IsEOF();
        set.Close();
        return exists;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

BOOL CTermBaseView::ConceptExists(long conceptID)
{
    if (!IsOpen())
        return FALSE;
    CString sql;
    sql.Format("SELECT ConceptID from GDMain where ConceptID = %ld", conceptID);
    return RowExists(sql);
}

void CTermBaseView::MoveConcept(int nType)
{
    if (m_Blocks.empty() || !IsOpen())
        return;
    const bool forward = nType == NAV_NEXT || nType == NAV_LAST;
    if (forward && m_bNewConcept)
        return;
    const BOOL wasNew = m_bNewConcept;
    SaveConcept();
    CNavigationView view;
    FillNavigationView(view);
    bool moved = false;
    if (forward) {
        if (m_NavSet.CanMove(view, m_pFilter, NAV_NEXT))
            moved = m_NavSet.Move(view, m_pFilter, nType) != FALSE;
    } else if (m_NavSet.m_bCanMovePrev || m_NavSet.m_bCanMoveNext || m_NavSet.m_nCurrentConcept != -1) {
        // Previous from a new concept goes to the last one.
        const int type = nType == NAV_PREVIOUS && wasNew ? NAV_LAST : nType;
        moved = m_NavSet.Move(view, m_pFilter, type) != FALSE;
    }
    if (moved || wasNew)
        LoadConcept(m_NavSet.m_nCurrentConcept);
    ComputeCanMove();
    m_bNewConcept = FALSE;
    RecalcLayout(TRUE);
    if (m_Blocks[0]->m_pTerm)
        m_Blocks[0]->m_pTerm->SetFocus();
}

void CTermBaseView::OnFirstConcept() { MoveConcept(NAV_FIRST); }
void CTermBaseView::OnPrevConcept() { MoveConcept(NAV_PREVIOUS); }
void CTermBaseView::OnNextConcept() { MoveConcept(NAV_NEXT); }
void CTermBaseView::OnLastConcept() { MoveConcept(NAV_LAST); }

void CTermBaseView::OnUpdateFirstPrev(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && !m_Blocks.empty() && m_NavSet.m_bCanMovePrev);
}

void CTermBaseView::OnUpdateNextLast(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && !m_Blocks.empty() && !m_bNewConcept && m_NavSet.m_bCanMoveNext);
}

void CTermBaseView::OnUpdateOpenBlocks(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && !m_Blocks.empty());
}

void CTermBaseView::OnUpdateOpenBlocksNoFilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && !m_Blocks.empty() && m_pFilter == nullptr);
}

void CTermBaseView::OnSaveConcept()
{
    SaveConcept();
}

void CTermBaseView::OnAddConcept()
{
    if (m_Blocks.empty())
        return;
    SaveConcept();
    LoadConcept(-1);
    if (m_Blocks[0]->m_pTerm)
        m_Blocks[0]->m_pTerm->SetFocus();
    m_NavSet.m_bCanMovePrev = HasAnyTerm();
    m_bNewConcept = TRUE;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnDeleteConcept()
{
    if (!IsOpen())
        return;
    CNavigationView view;
    FillNavigationView(view);
    if (m_bNewConcept) {
        m_NavSet.Move(view, m_pFilter, NAV_LAST);
        m_bNewConcept = FALSE;
        ReloadConcept();
        ComputeCanMove();
        return;
    }
    if (m_NavSet.m_nCurrentConcept == -1 || AfxMessageBox(TermBaseString(IDS_TB_DELETE_CONCEPT), MB_YESNO) != IDYES)
        return;
    // All of the concept's rows go together or none does.
    DeleteConceptRows(&m_pSession->m_DB, m_NavSet.m_nCurrentConcept);
    if (m_NavSet.CanMove(view, m_pFilter, NAV_NEXT))
        m_NavSet.Move(view, m_pFilter, NAV_NEXT);
    else if (m_NavSet.CanMove(view, m_pFilter, NAV_PREVIOUS))
        m_NavSet.Move(view, m_pFilter, NAV_PREVIOUS);
    else
        m_NavSet.m_nCurrentConcept = -1;
    ReloadConcept();
    ComputeCanMove();
}
