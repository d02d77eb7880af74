// The format-paint commands: the mode switch and the moves to the next or
// previous place to paint. The painting itself belongs to the views.
#include "afxui/afxwin.h"
#include "doccommands.h"
#include "exactview.h"
#include "resource.h"
#include "substdoc.h"
#include "views/sourceview.h"
#include "views/tranview.h"


void CSubstDoc::OnFmtPaintMode()
{
    m_bFmtPaintMode = !m_bFmtPaintMode;
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pAny = GetNextView(pos);
        // Only panes of exactly this class are handled; a pane of a derived class is passed over.
        if (pAny->GetRuntimeClass() != RUNTIME_CLASS(CSourceView))
            continue;
        auto* pView = static_cast<CSourceView*>(pAny);
        pView->InvertPaintSel();
        // Caret and offset are saved before RemoveSelections and written back after it, and only
        // then does OnSetCaret place the caret from them.
        const POSITION caret = pView->m_posCaret;
        const int offset = pView->m_nCaretOffset;
        pView->RemoveSelections(TRUE);
        // The selections are gone; the caret stays where the translator left it.
        pView->m_posCaret = caret;
        pView->m_nCaretOffset = offset;
        pView->m_ptCaret = CPoint(0, 0);
        pView->OnSetCaret(0);
    }
    m_posFmtPaintStart = NULL;
    m_posFmtPaintEnd = NULL;
}

void CSubstDoc::OnUpdateFmtPaintMode(CCmdUI* pCmdUI)
{
    BOOL bFinding = FALSE;
    // One translation pane with its find dialog open is enough to disable the mode switch.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;)
        if (CTranView* pView = dynamic_cast<CTranView*>(GetNextView(pos)))
            bFinding |= pView->m_pFindDlg != NULL;
    pCmdUI->Enable(!bFinding && !m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty());
    pCmdUI->SetCheck(m_bFmtPaintMode ? 1 : 0);
}

// The source pane leads: it moves to the next or previous place, and the translation caret then
// follows to the segment with the same number. If the source pane has no caret after the move, the
// translation pane is left where it is.
void CSubstDoc::MoveFmtPaint(BOOL bForward)
{
    if (!m_bFmtPaintMode)
        return;
    CSourceView* pSource = FIRST_VIEW_EXACTLY(*this, CSourceView);
    if (pSource == NULL)
        return;
    pSource->NextPaintSel(bForward);
    const POSITION caret = pSource->m_posCaret;
    if (caret == NULL)
        return;
    const long nSeg = pSource->GetSegList().GetAt(caret).m_nSegNum;
    // Having no translation pane is allowed; the source pane has then moved alone.
    if (CTranView* pTran = FIRST_VIEW_EXACTLY(*this, CTranView))
        pTran->SetCaretSegment(nSeg, FALSE);
}

void CSubstDoc::OnNextFmtPaint()
{
    MoveFmtPaint(TRUE);
}

void CSubstDoc::OnPrevFmtPaint()
{
    MoveFmtPaint(FALSE);
}

void CSubstDoc::OnUpdateFmtPaintMove(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFmtPaintMode);
}
