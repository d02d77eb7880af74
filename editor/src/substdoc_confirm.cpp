// CSubstDoc: confirming and un-confirming segments by match band, the
// statistics and the undo commands. Every bulk change goes through the
// undoable records, so one command is one undo level.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "resource.h"
#include "textcore/segflags.h"

template <class Test>
int CSubstDoc::ConfirmWhere(Test test)
{
    int nChanged = 0;
    // The spare records past the segments stay as they are: Update would
    // look for a confirmed one in vain.
    const int last = LastSegmentRecord();
    for (int n = 1; n <= last; ++n) {
        const CSegData& record = m_SegDataArr.ElementAt(n);
        if (!test(record))
            continue;
        m_SegDataArr.WriteElementAt(n).m_nFlags ^= SD_ACCEPTED;
        ++nChanged;
    }
    return nChanged;
}

void CSubstDoc::FinishConfirm(int nChanged)
{
    UpdateAllViews(NULL, 0, NULL);
    if (nChanged == 0)
        return;
    MarkUndoLevel();
    SetModifiedFlag(TRUE);
}

namespace {

bool Untouched(const CSegData& record)
{
    return (record.m_nFlags & (SD_EDITED | SD_ACCEPTED)) == 0;
}

} // namespace

void CSubstDoc::OnConfirm100()
{
    FinishConfirm(ConfirmWhere([](const CSegData& r) { return r.m_dScore == 100.0 && Untouched(r); }));
}

void CSubstDoc::OnConfirmFuzzy()
{
    FinishConfirm(ConfirmWhere([](const CSegData& r) { return r.m_dScore > 0.0 && r.m_dScore < 100.0 && Untouched(r); }));
}

void CSubstDoc::OnConfirmUntranslated()
{
    // Segments without a record yet get one, so that every segment counts.
    m_SegDataArr.SetSize((int)CalcNumSegments(m_SourceSegList, NULL) + 2, -1);
    FinishConfirm(
        ConfirmWhere([](const CSegData& r) { return r.m_dScore == 0.0 && (r.m_nFlags & SD_ACCEPTED) == 0; }));
}

void CSubstDoc::OnUnconfirmAll()
{
    m_SegDataArr.SetSize((int)CalcNumSegments(m_SourceSegList, NULL) + 2, -1);
    FinishConfirm(ConfirmWhere([](const CSegData& r) { return (r.m_nFlags & SD_ACCEPTED) != 0; }));
}

void CSubstDoc::OnUpdateConfirm(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty());
}

void CSubstDoc::OnViewStatistics()
{
    DoStatictics();
}

void CSubstDoc::OnEditUndo()
{
    Undo();
}

void CSubstDoc::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

void CSubstDoc::OnEditRedo()
{
    Redo();
}

void CSubstDoc::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRedo());
}
