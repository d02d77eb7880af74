// CTermBaseView: saving the shown concept, adding and deleting concepts,
// and the moves between concepts.
#include "tbview.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "resource.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "tbtermtext.h"
#include "termbase/tbdelete.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"
#include "termbase/tbwritelock.h"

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

long CTermBaseView::ShownConceptID() const
{
    for (const auto& block : m_Blocks)
        if (block->m_pLanguage->m_nConceptID != -1)
            return block->m_pLanguage->m_nConceptID;
    return -1;
}

BOOL CTermBaseView::SaveConcept()
{
    if (!IsOpen())
        return TRUE;
    long conceptID = ShownConceptID();
    const bool isNew = conceptID == -1;

    // The blocks with a term, and of them those with something to write.
    // Only these touch the file: an unchanged concept leaves a termbase
    // that cannot be written (write-protected, or another program writing)
    // quietly, and a new concept takes its identifier only when one has,
    // so no identifier is used up in vain.
    int withTerm = 0;
    std::vector<CLanguageBlock*> toSave;
    for (auto& block : m_Blocks) {
        const CUString shown = block->Term().GetTaggedText(block->m_nLCID);
        if (shown.IsEmpty() && block->m_pLanguage->m_Term.m_strStoredText.IsEmpty()) {
            if (m_bNewConcept) {
                CString message;
                message.Format(TermBaseString(IDS_TB_EMPTY_TERM), static_cast<LPCSTR>(GetLanguageName(block->m_nLCID)));
                AfxMessageBox(message, MB_OK);
            }
            continue;
        }
        ++withTerm;
        block->m_pCtrl->StoreEdits();
        if (block->m_pLanguage->HasUnsavedChanges())
            toSave.push_back(block.get());
    }
    // The concept and all its rows are one unit of work: a save cut short
    // (the program killed, a fault) leaves the concept as it was.
    std::optional<CTermBaseWriteLock> unit;
    if (!toSave.empty()) {
        try {
            unit.emplace(&m_pSession->m_DB);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return FALSE;
        }
    }
    if (isNew && !toSave.empty())
        conceptID = TakeNextConceptID(&m_pSession->m_DB);
    // No identifier could be had (the user was told why): nothing is written.
    const BOOL identified = toSave.empty() || conceptID >= 0;
    if (!identified)
        toSave.clear();

    // A row that cannot be written fails the whole save: the unit is undone
    // and the blocks' languages forget what they wrote in it, so the next
    // save writes it all again.
    std::vector<CLayoutLanguage::CSavePoint> savePoints;
    for (CLanguageBlock* block : toSave)
        savePoints.emplace_back(*block->m_pLanguage);
    const auto undo = [&] {
        unit.reset();
        for (size_t i = 0; i < toSave.size(); ++i)
            savePoints[i].RollBack(*toSave[i]->m_pLanguage);
    };
    for (CLanguageBlock* block : toSave) {
        CLayoutLanguage& language = *block->m_pLanguage;
        language.m_nConceptID = conceptID;
        if (isNew)
            language.m_nLangIndex = 1;
        if (!language.Save(&m_pSession->m_DB)) {
            undo();
            return FALSE;
        }
    }
    if (unit) {
        try {
            unit->Commit();
        } catch (CDaoException* e) {
            ReportDaoError(e);
            undo();
            return FALSE;
        }
    }

    // The blocks whose terms the file now holds.
    const int saved = identified ? withTerm : 0;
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
    return identified;
}

BOOL CTermBaseView::SaveBeforeLeaving()
{
    if (SaveConcept())
        return TRUE;
    // The reason was shown; leaving now loses the changes, so only the user
    // decides that. The default stays.
    if (AfxMessageBox(TermBaseString(IDS_TB_LEAVE_UNSAVED), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    DiscardEdits();
    return TRUE;
}

void CTermBaseView::DiscardEdits()
{
    for (auto& block : m_Blocks) {
        CLayoutLanguage& language = *block->m_pLanguage;
        language.LoadTerms(language.m_nConceptID, language.m_nLangIndex);
        block->m_pCtrl->Fields().DeactivateField();
        block->m_pCtrl->RefreshContent(FALSE);
    }
    RecalcLayout(TRUE);
}

void CTermBaseView::ConceptTakenBy(long conceptID)
{
    if (m_bNewConcept || m_NavSet.m_nCurrentConcept == -1) {
        m_NavSet.m_nCurrentConcept = conceptID;
        m_bNewConcept = FALSE;
        ComputeCanMove();
    }
    for (auto& block : m_Blocks)
        if (block->m_pLanguage->m_nConceptID == -1)
            block->m_pLanguage->m_nConceptID = conceptID;
}

long CTermBaseView::NeighbourConcept()
{
    const long saved = m_NavSet.m_nCurrentConcept;
    const BOOL canPrev = m_NavSet.m_bCanMovePrev;
    const BOOL canNext = m_NavSet.m_bCanMoveNext;
    CNavigationView view;
    FillNavigationView(view);
    long neighbour = -1;
    for (int direction : {NAV_NEXT, NAV_PREVIOUS})
        if (neighbour == -1 && m_NavSet.CanMove(view, m_pFilter, direction)) {
            m_NavSet.Move(view, m_pFilter, direction);
            if (m_NavSet.m_nCurrentConcept != saved)
                neighbour = m_NavSet.m_nCurrentConcept;
            m_NavSet.m_nCurrentConcept = saved;
        }
    m_NavSet.m_bCanMovePrev = canPrev;
    m_NavSet.m_bCanMoveNext = canNext;
    return neighbour;
}

void CTermBaseView::ConceptGone(CLayoutCtrl* pBlock, long neighbour)
{
    if (neighbour != -1) {
        m_NavSet.m_nCurrentConcept = neighbour;
        ReloadConcept();
    } else {
        m_NavSet.m_nCurrentConcept = -1;
        pBlock->Language()->LoadTerms(-1, -1);
        pBlock->RefreshContent(TRUE);
    }
    ComputeCanMove();
    RecalcLayout(TRUE);
}

BOOL CTermBaseView::TermIsShown(long conceptID, long langIndex)
{
    CNavigationView view;
    FillNavigationView(view);
    return m_NavSet.TermIsShown(view, m_pFilter, conceptID, langIndex);
}

void CTermBaseView::FocusFirstTerm()
{
    if (!m_Blocks.empty())
        m_Blocks[0]->m_pCtrl->FocusTerm();
}

void CTermBaseView::ReloadConcept()
{
    if (m_Blocks.empty() || !IsOpen())
        return;
    LoadConcept(m_NavSet.m_nCurrentConcept);
    FocusFirstTerm();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CTermBaseView::GoToConcept(long lcid, long conceptID, long langIndex)
{
    if (!SaveBeforeLeaving())
        return FALSE;
    CNavigationView view;
    FillNavigationView(view);
    if (!m_NavSet.TermIsShown(view, m_pFilter, conceptID, langIndex)) {
        TermBaseMessage(m_pFilter != nullptr ? IDS_TB_OUTSIDE_FILTER : IDS_TB_RELATED_GONE);
        return FALSE;
    }
    m_NavSet.m_nCurrentConcept = conceptID;
    LoadConcept(conceptID, lcid, langIndex);
    FocusFirstTerm();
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
    if (!SaveBeforeLeaving())
        return;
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
    FocusFirstTerm();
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
    if (m_Blocks.empty() || !SaveBeforeLeaving())
        return;
    LoadConcept(-1);
    for (auto& block : m_Blocks)
        block->m_pCtrl->ClearSelections();
    FocusFirstTerm();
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
    // The next concept, else the previous one, found while the deleted one
    // still stands: a walk from a concept that is gone starts at the first.
    const long neighbour = NeighbourConcept();
    // All of the concept's rows go together or none does.
    DeleteConceptRows(&m_pSession->m_DB, m_NavSet.m_nCurrentConcept);
    m_NavSet.m_nCurrentConcept = neighbour;
    ReloadConcept();
    ComputeCanMove();
}
