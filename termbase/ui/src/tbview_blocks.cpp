// CTermBaseView: what the language blocks ask of it. Moving the caret
// across blocks, following synonym and related-item links, and the block
// commands of the menu, which go to the block the user is typing in.
#include "tbview.h"

#include "afxui/afxwin.h"
#include "language_block_ids.h"
#include "resource.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "termbase/tbfilters.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"
#include "termbase/ui/ueditctrl.h"

namespace {

// A link target "concept:term": the two numbers, 0 for a part that is
// missing (after the user was told).
void ParseLinkTarget(const CUString& target, long& conceptID, long& langIndex)
{
    // Worked example: "12:3" gives concept 12 and index 3. Text without a colon, such as "7",
    // counts as the index alone, so the concept is 0 and the user is told.
    CString text;
    UnicodeToUtf8(target, text);
    const int colon = text.Find(':');
    const CString conceptPart = colon < 0 ? CString() : text.Left(colon);
    const CString indexPart = colon < 0 ? text : text.Mid(colon + 1);
    // The message does not end the parse: a missing part becomes 0 and the caller carries on with
    // it.
    if (conceptPart.IsEmpty() || indexPart.IsEmpty())
        TermBaseMessage(IDS_TB_SYNONYM_LINK_BAD);
    conceptID = conceptPart.IsEmpty() ? 0 : std::atol(conceptPart);
    langIndex = indexPart.IsEmpty() ? 0 : std::atol(indexPart);
}

} // namespace

BOOL CTermBaseView::FocusNextBlock(CLayoutCtrl* pBlock)
{
    // Comparing i + 1 with the size leaves out the last block, which has no successor, and avoids
    // the unsigned wrap that size() - 1 would give with no blocks.
    for (size_t i = 0; i + 1 < m_Blocks.size(); ++i)
        if (m_Blocks[i]->m_pCtrl.get() == pBlock) {
            m_Blocks[i + 1]->m_pCtrl->FocusTerm();
            return TRUE;
        }
    return FALSE;
}

BOOL CTermBaseView::FocusPreviousBlock(CLayoutCtrl* pBlock)
{
    // The test comes before the decrement, so three blocks are tried as 2, then 1. Block 0 is
    // never tried, which keeps i - 1 valid.
    for (size_t i = m_Blocks.size(); i-- > 1;)
        if (m_Blocks[i]->m_pCtrl.get() == pBlock) {
            // Going backwards enters the block above at its last field, whereas FocusNextBlock
            // enters at the term.
            m_Blocks[i - 1]->m_pCtrl->FocusLastField();
            return TRUE;
        }
    return FALSE;
}

void CTermBaseView::OnSynonymLink(CLayoutCtrl* pBlock, const CUString& target)
{
    if (pBlock == nullptr) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    long conceptID = 0;
    long langIndex = 0;
    ParseLinkTarget(target, conceptID, langIndex);
    // Must come before LoadTerms, which puts other terms into the language object that holds the
    // edits. On FALSE the block stays as it is.
    if (!SaveBeforeLeaving())
        return;
    // Only this block's language follows the link; the other blocks and m_NavSet's current concept
    // are not touched here.
    pBlock->Language()->LoadTerms(conceptID, langIndex);
    pBlock->Fields().DeactivateField();
    pBlock->RefreshContent(FALSE);
    RecalcLayout(TRUE);
    pBlock->FocusTerm();
}

void CTermBaseView::OnRelatedLink(CLayoutCtrl* pBlock, const CUString& target)
{
    if (pBlock == nullptr) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    long conceptID = 0;
    long langIndex = 0;
    ParseLinkTarget(target, conceptID, langIndex);
    if (!SaveBeforeLeaving())
        return;
    // With both flags clear navigation has nowhere to go: an active filter is then reported as the
    // reason, and without one the window is only redrawn.
    if (m_NavSet.m_bCanMovePrev || m_NavSet.m_bCanMoveNext) {
        CNavigationView view;
        FillNavigationView(view);
        if (!m_NavSet.ConceptIsShown(view, m_pFilter, conceptID)) {
            TermBaseMessage(m_pFilter != nullptr ? IDS_TB_OUTSIDE_FILTER : IDS_TB_RELATED_GONE);
            return;
        }
        LoadConcept(m_NavSet.m_nCurrentConcept);
        FocusFirstTerm();
    } else if (m_pFilter != nullptr) {
        TermBaseMessage(IDS_TB_OUTSIDE_FILTER);
        return;
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::SelectRelatedTerms(CLayoutCtrl* pBlock)
{
    // Calling an empty std::function throws, so without a dialog the command does nothing.
    if (m_selectRelated)
        m_selectRelated(pBlock);
}

void CTermBaseView::RemoveRelatedTerms(CLayoutCtrl* pBlock)
{
    if (m_removeRelated)
        m_removeRelated(pBlock);
}

// Only a block whose term or field edit has the focus: the block commands
// act on what the user is typing in, never on a block chosen for them.
CLayoutCtrl* CTermBaseView::FocusedBlock() const
{
    CWnd* pFocus = CWnd::GetFocus();
    // The cast also yields null when no window has the focus, so that case ends here too.
    if (dynamic_cast<CUEditCtrl*>(pFocus) == nullptr)
        return nullptr;
    for (const auto& block : m_Blocks)
        if (block->m_pCtrl->IsChild(pFocus))
            return block->m_pCtrl.get();
    return nullptr;
}

void CTermBaseView::OnUpdateBlockCommand(CCmdUI* pCmdUI, UINT nID)
{
    // Without a focused block the command is greyed, and the details item loses its check mark as
    // well.
    CLayoutCtrl* pBlock = IsOpen() ? FocusedBlock() : nullptr;
    pCmdUI->Enable(pBlock != nullptr);
    if (nID == ID_TB_TERM_DETAILS)
        pCmdUI->SetCheck(pBlock != nullptr && pBlock->DetailsShown());
}

void CTermBaseView::OnBlockCommand(UINT nID)
{
    CLayoutCtrl* pBlock = FocusedBlock();
    // Tested again here because the focus can have moved since the command was last enabled.
    if (pBlock == nullptr || !IsOpen())
        return;
    switch (nID) {
    case ID_TB_ADD_SYNONYM: pBlock->AddSynonym(); break;
    case ID_TB_ADD_RELATED: pBlock->AddRelated(); break;
    case ID_TB_DELETE_RELATED: pBlock->DeleteRelated(); break;
    case ID_TB_TERM_INFO: pBlock->ShowInformation(); break;
    case ID_TB_DELETE_TERM: pBlock->DeleteTerm(); break;
    case ID_TB_TERM_LAYOUT: pBlock->EditLayout(); break;
    case ID_TB_TERM_DETAILS: pBlock->ToggleDetails(); break;
    default: break;
    }
}
