// CUndoSegList: item access, structural changes and the bookkeeping of the
// history (records, levels, memory). Recording means: drop the undone
// records, make the change, append the record.
#include "textcore/undoseglist.h"

CUndoSegList::CUndoSegList()
    : CBaseList(10)
    , m_bEnabled(0)
    , m_posCurrent(NULL)
    , m_nPending(0)
    , m_undoList(10)
    , m_nMemory(0)
    , m_nLevels(0)
    , m_nHeadLevels(0)
{
}

CUndoSegList::~CUndoSegList() = default;

CUndoItem* CUndoSegList::NewestRecord()
{
    return m_undoList.IsEmpty() ? NULL : &m_undoList.GetTail();
}

bool CUndoSegList::BeginRecording()
{
    if (!m_bEnabled)
        return false;
    DeleteUndone();
    return true;
}

// --- item access -----------------------------------------------------------

CSegment& CUndoSegList::WriteGetAt(POSITION pos)
{
    if (BeginRecording()) {
        // One copy per item and level: look back to the end of the last level.
        bool bCopied = false;
        POSITION recPos = m_undoList.GetTailPosition();
        while (recPos != NULL) {
            const CUndoItem& rec = m_undoList.GetPrev(recPos);
            if (rec.EndsLevel())
                break;
            if (rec.m_nKind == UNDO_COPY && !(rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == pos) {
                bCopied = true;
                break;
            }
        }
        if (!bCopied) {
            CUndoItem rec;
            rec.m_nKind = UNDO_COPY;
            rec.m_posFirst = pos;
            rec.m_seg = Items().GetAt(pos);
            AddUItem(rec);
        }
    }
    return Items().GetAt(pos);
}

CSegment& CUndoSegList::WriteGetHead()
{
    return WriteGetAt(GetHeadPosition());
}

CSegment& CUndoSegList::WriteGetTail()
{
    return WriteGetAt(GetTailPosition());
}

CSegment& CUndoSegList::WriteGetNext(POSITION& pos)
{
    POSITION item = pos;
    Items().GetNext(pos);
    return WriteGetAt(item);
}

CSegment& CUndoSegList::WriteGetPrev(POSITION& pos)
{
    POSITION item = pos;
    Items().GetPrev(pos);
    return WriteGetAt(item);
}

void CUndoSegList::SetAt(POSITION pos, const CSegment& seg)
{
    WriteGetAt(pos) = seg;
}

// --- structure -------------------------------------------------------------

POSITION CUndoSegList::InsertRecorded(POSITION newPos)
{
    CUndoItem rec;
    rec.m_nKind = UNDO_INSERT;
    rec.m_posFirst = newPos;
    rec.m_seg = Items().GetAt(newPos);
    AddUItem(rec);
    return newPos;
}

POSITION CUndoSegList::AddHead(const CSegment& seg)
{
    bool bRecord = BeginRecording();
    POSITION pos = Items().AddHead(const_cast<CSegment&>(seg));
    return bRecord ? InsertRecorded(pos) : pos;
}

POSITION CUndoSegList::AddTail(const CSegment& seg)
{
    bool bRecord = BeginRecording();
    POSITION pos = Items().AddTail(const_cast<CSegment&>(seg));
    return bRecord ? InsertRecorded(pos) : pos;
}

POSITION CUndoSegList::InsertBefore(POSITION at, const CSegment& seg)
{
    bool bRecord = BeginRecording();
    POSITION pos = Items().InsertBefore(at, const_cast<CSegment&>(seg));
    return bRecord ? InsertRecorded(pos) : pos;
}

POSITION CUndoSegList::InsertAfter(POSITION at, const CSegment& seg)
{
    bool bRecord = BeginRecording();
    POSITION pos = Items().InsertAfter(at, const_cast<CSegment&>(seg));
    return bRecord ? InsertRecorded(pos) : pos;
}

void CUndoSegList::AddHead(CList<CSegment, CSegment&>* pOther)
{
    for (POSITION pos = pOther->GetTailPosition(); pos != NULL;)
        AddHead(pOther->GetPrev(pos));
}

void CUndoSegList::AddTail(CList<CSegment, CSegment&>* pOther)
{
    for (POSITION pos = pOther->GetHeadPosition(); pos != NULL;)
        AddTail(pOther->GetNext(pos));
}

void CUndoSegList::RemoveAt(POSITION pos)
{
    if (!BeginRecording()) {
        Items().RemoveAt(pos);
        return;
    }
    CUndoItem rec;
    rec.m_nKind = UNDO_REMOVE;
    rec.m_posFirst = pos;
    Items().GetPrev(rec.m_posFirst);
    rec.m_posSecond = pos;
    Items().GetNext(rec.m_posSecond);
    rec.m_seg = Items().GetAt(pos);
    POSITION recPos = AddUItem(rec);
    Items().RemoveAt(pos);
    MarkDeleted(pos, recPos);
}

CSegment CUndoSegList::RemoveHead()
{
    if (!m_bEnabled)
        return Items().RemoveHead();
    CSegment seg = GetHead();
    RemoveAt(GetHeadPosition());
    return seg;
}

CSegment CUndoSegList::RemoveTail()
{
    if (!m_bEnabled)
        return Items().RemoveTail();
    CSegment seg = GetTail();
    RemoveAt(GetTailPosition());
    return seg;
}

void CUndoSegList::RemoveAll()
{
    if (!m_bEnabled) {
        Items().RemoveAll();
        return;
    }
    while (!IsEmpty())
        RemoveAt(GetHeadPosition());
}

// --- history bookkeeping ---------------------------------------------------

void CUndoSegList::DeleteUndone()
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

POSITION CUndoSegList::AddUItem(CUndoItem& item)
{
    m_posCurrent = m_undoList.AddTail(item);
    m_nMemory += item.Charge();
    return m_posCurrent;
}

void CUndoSegList::RemoveUItem(POSITION pos)
{
    m_nMemory -= m_undoList.GetAt(pos).Charge();
    m_undoList.RemoveAt(pos);
}

int CUndoSegList::MarkUndoLevel()
{
    DeleteUndone();
    CUndoItem* pNewest = NewestRecord();
    if (pNewest == NULL) {
        ++m_nHeadLevels;
        return 1;
    }
    pNewest->m_nMarks |= UNDO_MARK_LEVEL;
    ++pNewest->m_nLevelCount;
    m_nPending = pNewest->m_nLevelCount - 1;
    ++m_nLevels;
    return pNewest->m_nLevelCount;
}

void CUndoSegList::SetLastUndoLevel(int nLevels)
{
    CUndoItem* pNewest = NewestRecord();
    if (pNewest == NULL)
        return;
    m_nPending += nLevels - pNewest->m_nLevelCount;
    pNewest->m_nLevelCount = nLevels;
}

int CUndoSegList::CanUndo() const
{
    return !m_undoList.IsEmpty() && m_posCurrent != NULL;
}

int CUndoSegList::CanRedo() const
{
    if (m_undoList.IsEmpty())
        return FALSE;
    if (m_posCurrent == NULL)
        return TRUE;
    return m_posCurrent != m_undoList.GetTailPosition();
}

void CUndoSegList::ClearUndoBuffer()
{
    m_undoList.RemoveAll();
    m_posCurrent = NULL;
    m_nPending = 0;
    m_nMemory = 0;
    m_nLevels = 0;
    m_nHeadLevels = 0;
}

void CUndoSegList::RemoveLevel()
{
    if (m_nHeadLevels >= 1) {
        --m_nHeadLevels;
        return;
    }
    while (!m_undoList.IsEmpty()) {
        POSITION oldest = m_undoList.GetHeadPosition();
        const CUndoItem& rec = m_undoList.GetHead();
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
