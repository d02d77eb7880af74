#include "viewsink.h"

#include "textcore/segflags.h"
#include "views/sourceview.h"
#include "views/tranview.h"

#include <vector>

template <class F>
void CEditorViewSink::ForEachSegmentView(F f)
{
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos != NULL;) {
        auto* pView = dynamic_cast<CSourceView*>(m_doc.GetNextView(pos));
        if (pView == NULL)
            continue;
        CUndoSegList* pList = &pView->GetSegList();
        if (pList == &m_doc.m_SourceSegList || pList == &m_doc.m_TranSegList)
            f(*pView);
    }
}

CTranView* CEditorViewSink::TranslationView()
{
    CTranView* found = NULL;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos != NULL;)
        if (auto* pView = dynamic_cast<CTranView*>(m_doc.GetNextView(pos)))
            found = pView;
    return found;
}

void CEditorViewSink::OnDocumentDeleted()
{
    // The views hold positions into the lists being emptied.
    ForEachSegmentView([](CSourceView& view) { view.OnDelete(); });
}

void CEditorViewSink::ResetFontSettings()
{
    ForEachSegmentView([](CSourceView& view) { view.ResetFontSettings(); });
}

void CEditorViewSink::RemoveSelections(int bRepaint)
{
    ForEachSegmentView([bRepaint](CSourceView& view) { view.RemoveSelections(bRepaint && view.GetSafeHwnd() != NULL); });
}

void CEditorViewSink::RemoveCachedPositions()
{
    ForEachSegmentView([](CSourceView& view) { view.RemoveCachedPositions(); });
}

void CEditorViewSink::ShowUndone(long nSourceSeg, long nTranSeg, long, POSITION tranPos, int nOffset)
{
    // An undo may have removed the items a document pane started from or
    // stood on: those panes lay themselves out again from the segment.
    ForEachSegmentView([&](CSourceView& view) {
        auto* pTran = dynamic_cast<CTranView*>(&view);
        const bool source = pTran == NULL && view.GetRuntimeClass() == RUNTIME_CLASS(CSourceView);
        if (pTran == NULL && !(source && nSourceSeg > 0))
            return;
        view.OnDelete();
        const long nSeg = pTran != NULL ? nTranSeg : nSourceSeg;
        if (view.GetSafeHwnd() != NULL && nSeg > 0)
            view.DisplaySegment(nSeg);
        if (pTran == NULL)
            return;
        // Where the undo went back to, when that is text; else the first
        // text of the segment (an undone paste names a tag or nothing).
        const CSegment* pAt = tranPos != NULL ? &pTran->GetSegList().GetAt(tranPos) : NULL;
        if (pAt != NULL && IsVisibleText(pAt->m_dwFlags)) {
            pTran->m_posCaret = tranPos;
            pTran->m_nCaretOffset = nOffset;
            if (pTran->GetSafeHwnd() != NULL)
                pTran->OnSetCaret(0);
        } else {
            pTran->m_posCaret = NULL;
            if (nSeg > 0)
                pTran->SetCaretSegment((int)nSeg, TRUE);
            else if (pTran->GetSafeHwnd() != NULL)
                pTran->OnSetCaret(0);
        }
    });
}

void CEditorViewSink::ScrollTogetherChanged(int bTogether)
{
    // The panes that scroll together are those that align their rows.
    auto grouped = [](CSourceView& view) { return view.m_bAlignHeights && view.GetSafeHwnd() != NULL; };
    std::vector<CSourceView*> views;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos != NULL;)
        if (auto* pView = dynamic_cast<CSourceView*>(m_doc.GetNextView(pos)))
            views.push_back(pView);
    if (!bTogether) {
        for (CSourceView* pView : views)
            if (pView->GetSafeHwnd() != NULL)
                pView->Invalidate();
        return;
    }
    // The translation pane leads (the last one, were there several); the
    // other panes of the group move to the segment it shows at the top.
    int nPos = 1;
    for (CSourceView* pView : views) {
        if (dynamic_cast<CTranView*>(pView) != NULL && grouped(*pView)) {
            nPos = pView->GetScrollPos(SB_VERT);
            pView->Invalidate();
        }
    }
    for (CSourceView* pView : views) {
        if (dynamic_cast<CTranView*>(pView) == NULL && grouped(*pView)) {
            pView->SetScrollPos(SB_VERT, nPos, TRUE);
            pView->Invalidate();
        }
    }
}

void CEditorViewSink::FormatSelection(DWORD dwFormat)
{
    // Bold, italic and underline act on the translation's selection.
    if (CTranView* pTran = TranslationView())
        pTran->FormatSelection(dwFormat);
}

void CEditorViewSink::ChangeCase(DWORD code)
{
    // The case commands change the translation's selected text.
    if (CTranView* pTran = TranslationView())
        pTran->ChangeCase(code);
}

int CEditorViewSink::CanEditSelection()
{
    CTranView* pTran = TranslationView();
    return pTran != NULL ? pTran->CanEditSelection() : 0;
}

int CEditorViewSink::CanEditCurrent()
{
    CTranView* pTran = TranslationView();
    return pTran != NULL ? pTran->CanEditCurrent() : 0;
}
