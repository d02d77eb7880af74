// CUndoSegDataArr: element access and changes, each recorded as a copy of
// the whole element (its archived fields) while undo is enabled.
#include "textcore/undosegdataarr.h"

// Keeps an array of segment data whose changes can be undone. With m_bEnabled set, element writes,
// insertions and removals first drop the undone records and then add a record to the history;
// otherwise they go straight to the base array. m_nLogicalSize is the size reported while undo is
// on and can be below the stored size.
CUndoSegDataArr::CUndoSegDataArr()
    : m_undoList(10)
{
}

CUndoSegDataArr::~CUndoSegDataArr() = default;

int CUndoSegDataArr::GetSize() const
{
    return m_bEnabled ? m_nLogicalSize : static_cast<int>(CBaseArray::GetSize());
}

int CUndoSegDataArr::GetUpperBound() const
{
    return GetSize() - 1;
}

void CUndoSegDataArr::SetSize(int nNewSize, int nGrowBy)
{
    // Shrinking keeps the stored elements: undo may still need them.
    if (m_bEnabled && nNewSize <= m_nLogicalSize) {
        m_nLogicalSize = nNewSize;
        return;
    }
    CBaseArray::SetSize(nNewSize, nGrowBy);
    m_nLogicalSize = nNewSize;
}

void CUndoSegDataArr::RemoveAll()
{
    if (!m_bEnabled) {
        CBaseArray::RemoveAll();
        return;
    }
    // Blanking goes through SetAt so that the old values are recorded; the stored elements
    // themselves stay.
    for (int i = 0; i < m_nLogicalSize; ++i) {
        CSegData empty;
        SetAt(i, empty);
    }
    m_nLogicalSize = 0;
}

// Gives a refused index a scratch element to refer to, so a write there does not reach the array.
// It is reset on each call.
CSegData& CUndoSegDataArr::Outside()
{
    m_outside = CSegData();
    return m_outside;
}

CSegData& CUndoSegDataArr::WriteElementAt(int nIndex)
{
    if (!Holds(nIndex))
        return Outside();
    CSegData& element = CBaseArray::ElementAt(nIndex);
    if (!m_bEnabled)
        return element;
    // The order matters: dropping records can make the open-level marks stale, so OpenLevelHolds
    // has to come after it. The record is made before the reference is returned, because the
    // caller then overwrites the old values through it.
    DeleteUndone();
    // One record per element and level.
    if (!OpenLevelHolds(nIndex))
        AddRecord(UNDO_DATA_MODIFIED, nIndex, element);
    return element;
}

void CUndoSegDataArr::SetAt(int nIndex, CSegData& data)
{
    WriteElementAt(nIndex) = data;
}

void CUndoSegDataArr::SetAtGrow(int nIndex, CSegData& data)
{
    if (nIndex < 0)
        return;
    if (!m_bEnabled) {
        CBaseArray::SetAtGrow(nIndex, data);
        return;
    }
    if (nIndex < CBaseArray::GetSize()) {
        SetAt(nIndex, data);
        return;
    }
    CBaseArray::SetSize(nIndex + 1, -1);
    SetAt(nIndex, data);
    m_nLogicalSize = nIndex + 1;
}

void CUndoSegDataArr::InsertAt(int nIndex, CSegData& data, int nCount)
{
    // Only single elements are handled; with another count the call does nothing.
    if (nCount != 1)
        return;
    if (m_bEnabled)
        DeleteUndone();
    CBaseArray::InsertAt(nIndex, data, 1);
    if (m_bEnabled)
        AddRecord(UNDO_DATA_INSERTED, nIndex, data);
}

void CUndoSegDataArr::RemoveAt(int nIndex, int nCount)
{
    if (nCount != 1)
        return;
    if (m_bEnabled) {
        DeleteUndone();
        // Recorded before the removal, while the element can still be copied; undo inserts that
        // copy again.
        AddRecord(UNDO_DATA_REMOVED, nIndex, CBaseArray::ElementAt(nIndex));
    }
    CBaseArray::RemoveAt(nIndex, 1);
}

void CUndoSegDataArr::EnableUndo(int bOn)
{
    m_bEnabled = bOn;
    // Elements kept by an earlier shrink count again: five stored with a logical size of 3 become
    // 5.
    m_nLogicalSize = static_cast<int>(CBaseArray::GetSize());
}

// Leaves the array unchanged, so the 0 is not the index of a new element.
int CUndoSegDataArr::Add(CSegData&)
{
    return 0;
}

int CUndoSegDataArr::Append(const CBaseArray&)
{
    return 0;
}

void CUndoSegDataArr::Copy(const CBaseArray&)
{
}

void CUndoSegDataArr::InsertAt(int, CUndoSegDataArr*)
{
}
