// The whole-document operations as commands: the memory or machine
// translation applied, the segments still open filled, and one undo level
// closed even when a component fails on the way.
#include "document/k63substdoc.h"

#include <functional>

#include "afx/afx.h"
#include "document_ids.h"

namespace {

// Closes the progress window and the undo level on every way out.
class CWholeDocScope {
public:
    explicit CWholeDocScope(CK63SubstDoc& doc) : m_doc(doc) {}
    ~CWholeDocScope()
    {
        m_close();
        m_doc.MarkUndoLevel();
    }
    template <class F>
    void OnClose(F f)
    {
        m_close = f;
    }

private:
    CK63SubstDoc& m_doc;
    std::function<void()> m_close = [] {};
};

} // namespace

void CK63SubstDoc::ApplyTMToDocument(double dAccept, int bCopySource, int bAllowMT, int& exactWords,
                                     int& fuzzyWords)
{
    m_dApplyAccept = dAccept;
    StartProcess();
    BeginProgress(IDS_TM_CAPTION, 0, 100);
    CWholeDocScope scope(*this);
    scope.OnClose([this] { EndProgress(); });
    int memoryUsable = 0;
    ReApplyTM(GetProgressCtrl(), 0, 100, NULL, 0, 0, exactWords, fuzzyWords, memoryUsable, 0, 0, bAllowMT);
    BuildNonTranslatedSegs(bCopySource);
    CalcNumSegments(m_TranSegList, &m_nTranSegs);
    SetModifiedFlag(TRUE);
    UpdateAllViews(NULL, 0, NULL);
}

void CK63SubstDoc::ApplyMTToDocument(int& mtWords)
{
    StartProcess();
    BeginProgress(IDS_TM_CAPTION, 0, 100);
    CWholeDocScope scope(*this);
    scope.OnClose([this] { EndProgress(); });
    ReApplyMT(GetProgressCtrl(), 0, 100, NULL, 0, 0, mtWords);
    BuildNonTranslatedSegs(m_bCopySource);
    CalcNumSegments(m_TranSegList, &m_nTranSegs);
    SetModifiedFlag(TRUE);
    UpdateAllViews(NULL, 0, NULL);
}
