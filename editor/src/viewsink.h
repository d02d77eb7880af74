// What the editor document asks of its segment views, answered by the
// views of the frame: forgetting positions into lists that changed under
// them, fonts, selections, and showing the place an undo went back to.
#pragma once

#include "document/k63substdoc.h"

class CTranView;

class CEditorViewSink : public ISegmentViewSink {
public:
    explicit CEditorViewSink(CK63SubstDoc& doc) : m_doc(doc) {}

    void OnDocumentDeleted() override;
    void ResetFontSettings() override;
    void RemoveSelections(int bRepaint) override;
    void RemoveCachedPositions() override;
    void ShowUndone(long nSourceSeg, long nTranSeg, long nDataSeg, POSITION tranPos, int nOffset) override;
    void ScrollTogetherChanged(int bTogether) override;
    void FormatSelection(DWORD dwFormat) override;
    void ChangeCase(DWORD code) override;
    int CanEditSelection() override;
    int CanEditCurrent() override;

private:
    // Every pane over the document's own lists (not the result panes,
    // which show lists of their own).
    template <class F>
    void ForEachSegmentView(F f);
    CTranView* TranslationView();

    CK63SubstDoc& m_doc;
};
