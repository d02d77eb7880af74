// CUndoSegDataArr history: the level model of the segment list with undo,
// with whole-element records. Undo and Redo report the one index they
// restored (-1 for several) and whether the change was structural: an
// element inserted or removed, or a segment locked or unlocked.
#include "textcore/undosegdataarr.h"

CUndoDataItem* CUndoSegDataArr::NewestRecord()
{
    return m_undoList.IsEmpty() ? NULL : &m_undoList.GetTail();
}

void CUndoSegDataArr::AddRecord(BYTE nKind, int nIndex, const CSegData& value)
{
    CUndoDataItem rec;
    rec.m_nKind = nKind;
    rec.m_nIndex = nIndex;
    rec.m_data = value; // archived fields only
    AddUItem(rec);
}

void CUndoSegDataArr::DeleteUndone()
{
    if (m_posCurrent == NULL) {
        m_undoList.RemoveAll();
        m_nPending = 0;
        m_nMemory = 0;
        return;
    }
    POSITION after = m_posCurrent;
    m_undoList.GetNext(after);
    while (after != NULL) {
        POSITION recPos = after;
        m_undoList.GetNext(after);
        RemoveUItem(recPos);
    }
}

POSITION CUndoSegDataArr::AddUItem(CUndoDataItem& item)
{
    m_posCurrent = m_undoList.AddTail(item);
    m_nMemory += UNDO_DATA_ITEM_CHARGE;
    return m_posCurrent;
}

void CUndoSegDataArr::RemoveUItem(POSITION pos)
{
    m_undoList.RemoveAt(pos);
    m_nMemory -= UNDO_DATA_ITEM_CHARGE;
}

int CUndoSegDataArr::MarkUndoLevel()
{
    DeleteUndone();
    CUndoDataItem* pNewest = NewestRecord();
    if (pNewest == NULL) {
        ++m_nHeadLevels;
        return 1;
    }
    pNewest->m_nKind |= UNDO_DATA_LEVEL;
    ++pNewest->m_nLevelCount;
    m_nPending = pNewest->m_nLevelCount - 1;
    ++m_nLevels;
    return pNewest->m_nLevelCount;
}

void CUndoSegDataArr::SetLastUndoLevel(int nLevels)
{
    CUndoDataItem* pNewest = NewestRecord();
    if (pNewest == NULL)
        return;
    m_nPending += nLevels - pNewest->m_nLevelCount;
    pNewest->m_nLevelCount = nLevels;
}

int CUndoSegDataArr::CanUndo() const
{
    return !m_undoList.IsEmpty() && m_posCurrent != NULL;
}

int CUndoSegDataArr::CanRedo() const
{
    if (m_undoList.IsEmpty())
        return FALSE;
    if (m_posCurrent == NULL)
        return TRUE;
    return m_posCurrent != m_undoList.GetTailPosition();
}

void CUndoSegDataArr::ClearUndoBuffer()
{
    m_undoList.RemoveAll();
    m_posCurrent = NULL;
    m_nPending = 0;
    m_nMemory = 0;
    m_nLevels = 0;
    m_nHeadLevels = 0;
}

void CUndoSegDataArr::RemoveLevel()
{
    if (m_nHeadLevels >= 1) {
        --m_nHeadLevels;
        return;
    }
    while (!m_undoList.IsEmpty()) {
        POSITION oldest = m_undoList.GetHeadPosition();
        const CUndoDataItem& rec = m_undoList.GetHead();
        bool bEndsLevel = rec.EndsLevel();
        if (bEndsLevel) {
            m_nLevels -= rec.m_nLevelCount;
            m_nHeadLevels = rec.m_nLevelCount - 1;
        }
        if (oldest == m_posCurrent)
            m_posCurrent = NULL;
        RemoveUItem(oldest);
        if (bEndsLevel)
            break;
    }
}

namespace {

// One replayed record reports its index; several report -1. A record of
// index 0 leaves the index at 0 for the next one.
void ReportIndex(int& nIndex, int nRecordIndex)
{
    nIndex = nIndex == 0 ? nRecordIndex : -1;
}

} // namespace

void CUndoSegDataArr::ExchangeModified(CUndoDataItem& rec, int& bStructural)
{
    CSegData& element = CBaseArray::ElementAt(rec.m_nIndex);
    if (!bStructural && ((element.m_nFlags ^ rec.m_data.m_nFlags) & SD_LOCKED))
        bStructural = 1;
    SwapArchivedFields(element, rec.m_data);
}

void CUndoSegDataArr::ReplayUndo(CUndoDataItem& rec, int& bStructural)
{
    if (rec.m_nKind & UNDO_DATA_REMOVED) {
        CBaseArray::InsertAt(rec.m_nIndex, rec.m_data, 1);
        bStructural = 1;
    } else if (rec.m_nKind & UNDO_DATA_INSERTED) {
        rec.m_data = CBaseArray::ElementAt(rec.m_nIndex);
        CBaseArray::RemoveAt(rec.m_nIndex, 1);
        bStructural = 1;
    } else {
        ExchangeModified(rec, bStructural);
    }
}

void CUndoSegDataArr::ReplayRedo(CUndoDataItem& rec, int& bStructural)
{
    if (rec.m_nKind & UNDO_DATA_REMOVED) {
        rec.m_data = CBaseArray::ElementAt(rec.m_nIndex);
        CBaseArray::RemoveAt(rec.m_nIndex, 1);
        bStructural = 1;
    } else if (rec.m_nKind & UNDO_DATA_INSERTED) {
        CBaseArray::InsertAt(rec.m_nIndex, rec.m_data, 1);
        bStructural = 1;
    } else {
        ExchangeModified(rec, bStructural);
    }
}

int CUndoSegDataArr::Undo(int& nIndex, int& bStructural)
{
    bStructural = 0;
    if (m_nLevels != 0)
        --m_nLevels;
    else if (m_nHeadLevels != 0)
        --m_nHeadLevels;
    nIndex = 0;
    int result = 0;
    if (m_nPending > 0 || m_posCurrent == NULL) {
        --m_nPending;
        return 0;
    }

    bool bFirstTaken = true;
    while (m_posCurrent != NULL) {
        CUndoDataItem& rec = m_undoList.GetAt(m_posCurrent);
        if (rec.EndsLevel() && !bFirstTaken) {
            m_nPending = rec.m_nLevelCount - 1;
            return result;
        }
        bFirstTaken = false;
        m_undoList.GetPrev(m_posCurrent);
        ReplayUndo(rec, bStructural);
        ReportIndex(nIndex, rec.m_nIndex);
        result = 1;
    }
    return result;
}

int CUndoSegDataArr::Redo(int& nIndex, int& bStructural)
{
    bStructural = 0;
    if (m_posCurrent == NULL)
        ++m_nHeadLevels;
    else
        ++m_nLevels;
    nIndex = 0;
    int result = 0;
    if (m_posCurrent != NULL && m_nPending < m_undoList.GetAt(m_posCurrent).m_nLevelCount - 1) {
        ++m_nPending;
        return 0;
    }
    if (m_posCurrent == NULL && m_nPending < 0) {
        ++m_nPending;
        return 0;
    }

    POSITION next = m_posCurrent;
    if (next != NULL)
        m_undoList.GetNext(next);
    else
        next = m_undoList.GetHeadPosition();
    while (next != NULL) {
        m_posCurrent = next;
        CUndoDataItem& rec = m_undoList.GetNext(next);
        m_nPending = 0;
        ReplayRedo(rec, bStructural);
        ReportIndex(nIndex, rec.m_nIndex);
        result = 1;
        if (rec.EndsLevel())
            break;
    }
    return result;
}
