// CUndoSegList Undo and Redo: the shared level model walks one level, and
// each of its records replays here. A record whose item is gone replays
// nothing.
#include "textcore/undoseglist.h"

bool CUndoSegList::IsSkipped(const CUndoItem& rec, bool bUndo) const
{
    if (rec.m_nKind == UNDO_MOVE)
        return false;
    // Putting an item back needs both neighbours to be list items.
    bool bReinserts = (bUndo && rec.m_nKind == UNDO_REMOVE) || (!bUndo && rec.m_nKind == UNDO_INSERT);
    if (bReinserts)
        return (rec.m_nMarks & (UNDO_MARK_FIRST | UNDO_MARK_SECOND)) != 0;
    return (rec.m_nMarks & UNDO_MARK_FIRST) != 0;
}

int CUndoSegList::Undo(int& nSegNum, POSITION& pos, int& nOffset, int& bTextEdit)
{
    ReplayResult last;
    int result = History().UndoLevel([&](POSITION recPos, CUndoItem&) {
        last = ReplayResult();
        return ReplayUndo(recPos, last);
    });
    last.CopyOut(nSegNum, pos, nOffset, bTextEdit);
    return result;
}

int CUndoSegList::Redo(int& nSegNum, POSITION& pos, int& nOffset, int& bTextEdit)
{
    ReplayResult last;
    int result = History().RedoLevel([&](POSITION recPos, CUndoItem&) {
        last = ReplayResult();
        return ReplayRedo(recPos, last);
    });
    last.CopyOut(nSegNum, pos, nOffset, bTextEdit);
    return result;
}

// Takes the item that the record names out of the list; the record keeps its
// neighbours instead, and older records that named the item name the record.
void CUndoSegList::RemoveItemOfRecord(POSITION recPos)
{
    CUndoItem& rec = m_undoList.GetAt(recPos);
    POSITION item = rec.m_posFirst;
    POSITION prev = item;
    Items().GetPrev(prev);
    POSITION next = item;
    Items().GetNext(next);
    Items().RemoveAt(item);
    MarkDeleted(item, recPos);
    rec.m_posFirst = prev;
    rec.m_posSecond = next;
}

// Puts the record's item back between its neighbours; the records that named
// the record name the new item again.
POSITION CUndoSegList::ReinsertItem(POSITION recPos)
{
    CUndoItem& rec = m_undoList.GetAt(recPos);
    POSITION item;
    if (rec.m_posFirst != NULL)
        item = Items().InsertAfter(rec.m_posFirst, rec.m_seg);
    else if (rec.m_posSecond != NULL)
        item = Items().InsertBefore(rec.m_posSecond, rec.m_seg);
    else
        item = Items().AddTail(rec.m_seg);
    MarkUndeleted(item, recPos);
    rec.m_posFirst = item;
    rec.m_posSecond = NULL;
    return item;
}

bool CUndoSegList::ReplayUndo(POSITION recPos, ReplayResult& out)
{
    CUndoItem& rec = m_undoList.GetAt(recPos);
    if (IsSkipped(rec, true))
        return false;
    switch (rec.m_nKind) {
    case UNDO_INSERT:
        RemoveItemOfRecord(recPos);
        out.nSegNum = rec.m_seg.m_nSegNum;
        break;
    case UNDO_REMOVE:
        ReinsertItem(recPos);
        out.nSegNum = rec.m_seg.m_nSegNum;
        break;
    case UNDO_MOVE:
        out.nSegNum = DoMoveSegments(rec.m_nNumber, rec.m_nMoveLast, rec.m_nMoveDest, TRUE);
        break;
    case UNDO_RENUMBER: {
        LONG nNow = Items().GetAt(rec.m_posFirst).m_nSegNum;
        DoRenumberSegments(rec.m_posFirst, rec.m_nNumber);
        rec.m_nNumber = nNow;
        out.nSegNum = rec.m_nNumber;
        break;
    }
    case UNDO_COPY: {
        CSegment& item = Items().GetAt(rec.m_posFirst);
        m_nMemory += 2 * (item.m_strText.GetLength() - rec.m_seg.m_strText.GetLength());
        CSegment held = item;
        item = rec.m_seg;
        rec.m_seg = held;
        out.nSegNum = item.m_nSegNum;
        break;
    }
    default:
        ReplayTextEdit(rec, true, out);
        break;
    }
    return true;
}

bool CUndoSegList::ReplayRedo(POSITION recPos, ReplayResult& out)
{
    CUndoItem& rec = m_undoList.GetAt(recPos);
    if (IsSkipped(rec, false))
        return false;
    switch (rec.m_nKind) {
    case UNDO_INSERT:
        ReinsertItem(recPos);
        out.nSegNum = rec.m_seg.m_nSegNum;
        break;
    case UNDO_REMOVE:
        RemoveItemOfRecord(recPos);
        out.nSegNum = rec.m_seg.m_nSegNum;
        break;
    case UNDO_MOVE:
    case UNDO_RENUMBER:
    case UNDO_COPY:
        // These replay the same way in both directions.
        return ReplayUndo(recPos, out);
    default:
        ReplayTextEdit(rec, false, out);
        break;
    }
    return true;
}

// Kinds 4 to 10. B is the record's offset and n the length of its text.
void CUndoSegList::ReplayTextEdit(CUndoItem& rec, bool bUndo, ReplayResult& out)
{
    CSegment& item = Items().GetAt(rec.m_posFirst);
    CUString& text = item.m_strText;
    CUString& held = rec.m_seg.m_strText;
    const int b = rec.m_nNumber;
    const int n = held.GetLength();
    int nCaret = b;

    // Text that the edit removed goes back; text that it put in comes out.
    bool bPutBack;
    switch (rec.m_nKind) {
    case UNDO_TYPE:
    case UNDO_INSBLOCK:
        bPutBack = !bUndo;
        break;
    default: // the deleting kinds
        bPutBack = bUndo;
        break;
    }

    switch (rec.m_nKind) {
    case UNDO_OVERTYPE: {
        // Exchange the characters; U+0000 stands for "beyond the old end".
        CUString restored = held;
        int nZero = restored.Find(WCHAR(0));
        if (nZero >= 0 && nZero < restored.GetLength())
            restored = restored.Left(nZero);
        CUString now = text.Mid(b, n);
        while (now.GetLength() < n)
            now += WCHAR(0);
        held = now;
        text = text.Left(b) + restored + text.Mid(b + n);
        nCaret = bUndo ? b : b + n;
        break;
    }
    case UNDO_BSCHAR: {
        int start = b - n + 1;
        if (bPutBack) {
            text = text.Left(start) + held + text.Mid(start);
            nCaret = b + 1;
        } else {
            text = text.Left(start) + text.Mid(b + 1);
            nCaret = start;
        }
        break;
    }
    default:
        if (bPutBack) {
            text = text.Left(b) + held + text.Mid(b);
            // A typed run comes back with the caret after it; so does a block
            // deleted with the caret at its end.
            bool bCaretAfter = rec.m_nKind == UNDO_TYPE || rec.m_nKind == UNDO_INSBLOCK
                || rec.m_nKind == UNDO_DELBLOCK_END;
            nCaret = bCaretAfter ? b + n : b;
        } else {
            text = text.Left(b) + text.Mid(b + n);
            nCaret = b;
        }
        break;
    }

    out.nSegNum = item.m_nSegNum;
    out.pos = rec.m_posFirst;
    out.nOffset = nCaret;
    out.bTextEdit = 1;
}
