// The document's undo history over its three containers: one level is
// marked, undone, redone and dropped in the source list, the translation
// list and the data array together, so that the three stay in step.
#include "document/k63substdoc.h"

#include <algorithm>

#include "textcore/consistency.h"

namespace {

// What one step of undo or redo reported, summed over the levels it took.
struct Replayed {
    int bData = 0, bSource = 0, bTran = 0;
    int nDataSeg = 0, bStructural = 0;
    int nSourceSeg = 0, nTranSeg = 0;
    POSITION sourcePos = NULL, tranPos = NULL;
    int nSourceOffset = 0, nTranOffset = 0;
    int bSourceSingle = 0, bTranSingle = 0;

    bool Any() const { return bData || bSource || bTran; }
};

} // namespace

void CK63SubstDoc::EnableUndo(int bOn)
{
    m_SourceSegList.EnableUndo(bOn);
    m_TranSegList.EnableUndo(bOn);
    m_SegDataArr.EnableUndo(bOn);
}

void CK63SubstDoc::MarkUndoLevel()
{
    m_bTypingLevel = 0;
    m_SourceSegList.MarkUndoLevel();
    m_TranSegList.MarkUndoLevel();
    m_SegDataArr.MarkUndoLevel();
    // Whole oldest levels go, the same level in each container; a history
    // that cannot shrink further (the newest level) is kept as it is.
    while (GetUndoBufferSize() > m_nMaxUndoMem) {
        const int bSource = m_SourceSegList.CanRemoveLevel();
        const int bTran = m_TranSegList.CanRemoveLevel();
        const int bData = m_SegDataArr.CanRemoveLevel();
        if (!bSource && !bTran && !bData)
            break;
        if (bSource)
            m_SourceSegList.RemoveLevel();
        if (bTran)
            m_TranSegList.RemoveLevel();
        if (bData)
            m_SegDataArr.RemoveLevel();
    }
}

int CK63SubstDoc::CanUndo()
{
    return m_SourceSegList.CanUndo() || m_TranSegList.CanUndo() || m_SegDataArr.CanUndo();
}

int CK63SubstDoc::CanRedo()
{
    return m_SourceSegList.CanRedo() || m_TranSegList.CanRedo() || m_SegDataArr.CanRedo();
}

void CK63SubstDoc::ClearUndoBuffer()
{
    m_SourceSegList.ClearUndoBuffer();
    m_TranSegList.ClearUndoBuffer();
    m_SegDataArr.ClearUndoBuffer();
}

int CK63SubstDoc::GetUndoBufferSize()
{
    return m_SourceSegList.GetMemUsage() + m_TranSegList.GetMemUsage() + m_SegDataArr.GetMemUsage();
}

void CK63SubstDoc::RecountLocked()
{
    long nLocked = 0;
    const int nLast = std::min<long>(m_nSourceSegs, m_SegDataArr.GetSize() - 1);
    for (int i = 1; i <= nLast; ++i) {
        if (m_SegDataArr.ElementAt(i).m_nFlags & SD_LOCKED)
            ++nLocked;
    }
    m_nLockedSegs = nLocked;
    m_bHasLockedSegs = nLocked != 0;
}

void CK63SubstDoc::Undo()
{
    Replay(true);
}

void CK63SubstDoc::Redo()
{
    Replay(false);
}

void CK63SubstDoc::Replay(bool bUndo)
{
    Replayed r;
    // A level that changed only the source goes together with the older
    // levels up to one that changed the translation or the data.
    while ((bUndo ? CanUndo() : CanRedo()) && !r.bData && !r.bTran) {
        int nDataSeg = 0, bStructural = 0;
        r.bData = bUndo ? m_SegDataArr.Undo(nDataSeg, bStructural) : m_SegDataArr.Redo(nDataSeg, bStructural);
        if (r.bData)
            r.nDataSeg = nDataSeg;
        r.bStructural |= bStructural;
        int nSeg = 0, nOffset = 0, bSingle = 0;
        POSITION pos = NULL;
        const int bSource = bUndo ? m_SourceSegList.Undo(nSeg, pos, nOffset, bSingle)
                                  : m_SourceSegList.Redo(nSeg, pos, nOffset, bSingle);
        if (bSource) {
            r.bSource = 1;
            r.nSourceSeg = nSeg;
            r.sourcePos = pos;
            r.nSourceOffset = nOffset;
            r.bSourceSingle = bSingle;
        }
        nSeg = nOffset = bSingle = 0;
        pos = NULL;
        r.bTran = bUndo ? m_TranSegList.Undo(nSeg, pos, nOffset, bSingle)
                        : m_TranSegList.Redo(nSeg, pos, nOffset, bSingle);
        if (r.bTran) {
            r.nTranSeg = nSeg;
            r.tranPos = pos;
            r.nTranOffset = nOffset;
            r.bTranSingle = bSingle;
        }
    }

    if (!r.bStructural) {
        if (r.Any()) {
            CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
            CalcNumSegments(m_TranSegList, &m_nTranSegs);
            // The records' positions may name items the replay removed.
            BuidSegPositions();
            const long nShow = r.nTranSeg > 0 ? r.nTranSeg : r.nDataSeg > 0 ? r.nDataSeg : r.nSourceSeg > 0 ? r.nSourceSeg : 0;
            if (m_pViewSink)
                m_pViewSink->ShowUndone(r.nSourceSeg, nShow, r.nDataSeg, r.tranPos, r.nTranOffset);
            if ((r.nDataSeg == 0 || r.nDataSeg == r.nTranSeg) && r.bTranSingle && r.tranPos != NULL) {
                CSegment& item = const_cast<CSegment&>(m_TranSegList.GetAt(r.tranPos));
                UpdateAllViews(NULL, GetViewTypes(1, 0) & 0xFFFF, &item);
            } else if (r.nDataSeg <= 0 || r.bTran) {
                UpdateAllViews(NULL, GetViewTypes(0, 0) & 0xFFFF, NULL);
            }
        }
        SetModifiedFlag(TRUE);
        ConsistencyCheck(m_TranSegList);
    } else {
        // Redo recounts both lists; undo the ones it changed.
        if (r.bSource || !bUndo)
            CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
        if (r.bTran || !bUndo)
            CalcNumSegments(m_TranSegList, &m_nTranSegs);
        BuidSegPositions();
        if ((r.bSource || r.bTran) && m_pViewSink != NULL) {
            if (bUndo && (r.nSourceSeg != 0 || r.nTranSeg != 0))
                m_SegDataArr.SetSize(std::max(m_nSourceSegs, m_nTranSegs) + 10, -1);
            if (bUndo)
                m_pViewSink->ShowUndone(r.nSourceSeg, r.nTranSeg, 0, NULL, 0);
        }
        UpdateAllViews(NULL, GetViewTypes(0, 0), NULL);
        // A lock undone after a save differs from the file: closing must ask.
        if (r.Any())
            SetModifiedFlag(TRUE);
    }
    RecountLocked();
    // An undone unlock of the last locked segment locks it again: without
    // the password-set flag back on, anyone could unlock it under a new
    // password. And no locked segment is left guarded by a stale flag.
    m_dwPasswordSet = m_bHasLockedSegs ? 1 : 0;
}
