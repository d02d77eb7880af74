// CUndoSegList: item access, structural changes, and the history members
// handed to the level model it shares with the data array. Recording means:
// drop the undone records, make the change, append the record.
#include "textcore/undoseglist.h"

CUndoSegList::CUndoSegList()
    : CBaseList(10)
    , m_undoList(10)
{
}

CUndoSegList::~CUndoSegList() = default;

// Undone records go before the caller changes anything, because redoing them counts on the list
// being as their undo left it. With recording off, the history stays as it is.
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
        // One copy per item and level.
        bool bCopied = History().OpenLevelHas([pos](const CUndoItem& rec) {
            // A first mark means that m_posFirst names a record in m_undoList, not a list node, so
            // only unmarked values may be compared with pos.
            return rec.m_nKind == UNDO_COPY && !(rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == pos;
        });
        // The copy is taken before the caller gets the reference to write through. A second write
        // in the same level needs none, since undo swaps back the whole segment from before the
        // first.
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
    // Redo inserts this copy, so it holds the segment as first inserted. Later edits have records
    // of their own, undone before this one and redone after it.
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
    // Going from the tail keeps the order: putting A, B in front of C adds B, then A, giving A, B,
    // C.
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
    // Both neighbours are read while the node still exists. For B in A, B, C they are A and C; at
    // an end of the list one is NULL, and undo inserts by the other.
    CUndoItem rec;
    rec.m_nKind = UNDO_REMOVE;
    rec.m_posFirst = pos;
    Items().GetPrev(rec.m_posFirst);
    rec.m_posSecond = pos;
    Items().GetNext(rec.m_posSecond);
    rec.m_seg = Items().GetAt(pos);
    POSITION recPos = AddUItem(rec);
    Items().RemoveAt(pos);
    // MarkDeleted writes the record's position into the older records that named this item, so the
    // record has to be appended first.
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
    // Each item gets its own removal record. For A, B the first record has B as next neighbour,
    // which MarkDeleted turns into the second record once B goes. Undo puts B back first, the
    // first record names B again, and A goes in before it.
    while (!IsEmpty())
        RemoveAt(GetHeadPosition());
}

// --- history bookkeeping ---------------------------------------------------

CUndoHistory<CUndoItem> CUndoSegList::History()
{
    // The view is a temporary, so whatever it changes has to land in these members, which outlast
    // the call.
    return CUndoHistory<CUndoItem>(m_undoList, m_posCurrent, m_nPending, m_nMemory, m_nLevels, m_nHeadLevels);
}

const CUndoHistory<CUndoItem> CUndoSegList::History() const
{
    return const_cast<CUndoSegList&>(*this).History();
}

void CUndoSegList::DeleteUndone()
{
    History().DropUndone();
}

POSITION CUndoSegList::AddUItem(CUndoItem& item)
{
    return History().Append(item);
}

void CUndoSegList::RemoveUItem(POSITION pos)
{
    History().Remove(pos);
}

int CUndoSegList::MarkUndoLevel()
{
    return History().MarkLevel();
}

void CUndoSegList::SetLastUndoLevel(int nLevels)
{
    History().SetLastLevel(nLevels);
}

int CUndoSegList::CanUndo() const
{
    return History().CanUndo();
}

int CUndoSegList::CanRedo() const
{
    return History().CanRedo();
}

void CUndoSegList::ClearUndoBuffer()
{
    History().Clear();
}

void CUndoSegList::RemoveLevel()
{
    History().RemoveOldestLevel();
}
