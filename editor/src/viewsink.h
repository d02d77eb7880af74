// What the editor document asks of its segment views, passed on to every
// segment view that shows it: forgetting the layout of a document that
// is replaced, new fonts, dropped selections.
#pragma once

#include "document/k63substdoc.h"

class CDocument;
class CSourceView;

class CEditorViewSink : public ISegmentViewSink {
public:
    explicit CEditorViewSink(CDocument* pDoc) : m_pDoc(pDoc) {}

    void OnDocumentDeleted() override;
    void ResetFontSettings() override;
    void RemoveSelections(int bRepaint) override;
    void RemoveCachedPositions() override;

private:
    template <class Action>
    void ForEachSegmentView(Action action);

    CDocument* m_pDoc;
};
