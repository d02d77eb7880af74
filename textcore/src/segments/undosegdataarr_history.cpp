// CUndoSegDataArr history: the level model it shares with the segment lists,
// and how its whole-element records replay. Undo and Redo report the one index they
// restored (-1 for several) and whether the change was structural: an
// element inserted or removed, or a segment locked or unlocked.
#include "textcore/undosegdataarr.h"

#include <algorithm>

CUndoHistory<CUndoDataItem> CUndoSegDataArr::History()
{
    return CUndoHistory<CUndoDataItem>(m_undoList, m_posCurrent, m_nPending, m_nMemory, m_nLevels, m_nHeadLevels);
}

const CUndoHistory<CUndoDataItem> CUndoSegDataArr::History() const
{
    return const_cast<CUndoSegDataArr&>(*this).History();
}

void CUndoSegDataArr::AddRecord(BYTE nKind, int nIndex, const CSegData& value)
{
    CUndoDataItem rec;
    rec.m_nKind = nKind;
    rec.m_nIndex = nIndex;
    rec.m_data = value; // archived fields only
    AddUItem(rec);
}

void CUndoSegDataArr::StartOpenLevel()
{
    if (++m_nOpenLevelStamp == 0) {
        // The stamps went round: no mark may look current by chance.
        std::fill(m_openLevelMarks.begin(), m_openLevelMarks.end(), 0u);
        m_nOpenLevelStamp = 1;
    }
    m_bOpenLevelKnown = true;
}

void CUndoSegDataArr::NoteOpenLevelRecord(int nIndex)
{
    if (nIndex < 0)
        return;
    if (static_cast<size_t>(nIndex) >= m_openLevelMarks.size())
        m_openLevelMarks.resize(static_cast<size_t>(nIndex) + 1, 0u);
    m_openLevelMarks[static_cast<size_t>(nIndex)] = m_nOpenLevelStamp;
}

bool CUndoSegDataArr::OpenLevelHolds(int nIndex)
{
    if (!m_bOpenLevelKnown) {
        StartOpenLevel();
        History().OpenLevelHas([this](const CUndoDataItem& rec) {
            NoteOpenLevelRecord(rec.m_nIndex);
            return false;
        });
    }
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_openLevelMarks.size()
        && m_openLevelMarks[static_cast<size_t>(nIndex)] == m_nOpenLevelStamp;
}

void CUndoSegDataArr::DeleteUndone()
{
    const int nBefore = m_undoList.GetCount();
    History().DropUndone();
    if (m_undoList.GetCount() != nBefore)
        m_bOpenLevelKnown = false;
}

POSITION CUndoSegDataArr::AddUItem(CUndoDataItem& item)
{
    const POSITION pos = History().Append(item);
    if (m_bOpenLevelKnown) {
        if (item.EndsLevel())
            StartOpenLevel();
        else
            NoteOpenLevelRecord(item.m_nIndex);
    }
    return pos;
}

void CUndoSegDataArr::RemoveUItem(POSITION pos)
{
    History().Remove(pos);
    m_bOpenLevelKnown = false;
}

int CUndoSegDataArr::MarkUndoLevel()
{
    const int nLevels = History().MarkLevel();
    // The newest record now ends a level, or there is none: nothing is open.
    StartOpenLevel();
    return nLevels;
}

void CUndoSegDataArr::SetLastUndoLevel(int nLevels)
{
    History().SetLastLevel(nLevels);
}

int CUndoSegDataArr::CanUndo() const
{
    return History().CanUndo();
}

int CUndoSegDataArr::CanRedo() const
{
    return History().CanRedo();
}

void CUndoSegDataArr::ClearUndoBuffer()
{
    History().Clear();
    StartOpenLevel();
}

void CUndoSegDataArr::RemoveLevel()
{
    History().RemoveOldestLevel();
    m_bOpenLevelKnown = false;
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
    nIndex = 0;
    return History().UndoLevel([&](POSITION, CUndoDataItem& rec) {
        ReplayUndo(rec, bStructural);
        ReportIndex(nIndex, rec.m_nIndex);
        return true;
    });
}

int CUndoSegDataArr::Redo(int& nIndex, int& bStructural)
{
    bStructural = 0;
    nIndex = 0;
    return History().RedoLevel([&](POSITION, CUndoDataItem& rec) {
        ReplayRedo(rec, bStructural);
        ReportIndex(nIndex, rec.m_nIndex);
        return true;
    });
}
