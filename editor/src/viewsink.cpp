#include "viewsink.h"

#include "views/sourceview.h"

template <class Action>
void CEditorViewSink::ForEachSegmentView(Action action)
{
    POSITION pos = m_pDoc->GetFirstViewPosition();
    while (pos != NULL)
        if (auto* pView = dynamic_cast<CSourceView*>(m_pDoc->GetNextView(pos)))
            action(pView);
}

void CEditorViewSink::OnDocumentDeleted()
{
    // The views keep positions into the lists that are about to go.
    ForEachSegmentView([](CSourceView* pView) { pView->OnDelete(); });
}

void CEditorViewSink::ResetFontSettings()
{
    ForEachSegmentView([](CSourceView* pView) { pView->ResetFontSettings(); });
}

void CEditorViewSink::RemoveSelections(int bRepaint)
{
    ForEachSegmentView([bRepaint](CSourceView* pView) { pView->ClearSelection(bRepaint); });
}

void CEditorViewSink::RemoveCachedPositions()
{
    ForEachSegmentView([](CSourceView* pView) { pView->RemoveCachedPositions(); });
}
