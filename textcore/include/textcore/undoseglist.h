// CUndoSegList: a document's source or translation list. While undo is
// enabled every change made through its own members is recorded, grouped in
// levels that the document marks after each user action, and charged to a
// memory count so that the document can drop the oldest levels.
#pragma once

#include "afx/collections.h"
#include "textcore/segment.h"
#include "textcore/undohistory.h"

// Record kinds of the list's history.
enum : BYTE {
    UNDO_INSERT = 1,          // AddHead, AddTail, InsertBefore, InsertAfter
    UNDO_REMOVE = 2,          // RemoveAt and the members built on it
    UNDO_COPY = 3,            // WriteGetAt: the item as it was
    UNDO_TYPE = 4,            // TypeChar
    UNDO_OVERTYPE = 5,        // OverTypeChar
    UNDO_DELCHAR = 6,         // DelChar
    UNDO_BSCHAR = 7,          // BsChar
    UNDO_INSBLOCK = 8,        // InsertBlock
    UNDO_DELBLOCK_START = 9,  // DeleteBlock, caret at the start
    UNDO_DELBLOCK_END = 10,   // DeleteBlock, caret at the end
    UNDO_MOVE = 11,           // MoveSegments
    UNDO_RENUMBER = 12,       // RenumberSegments
};

// Marks of a record.
enum : BYTE {
    UNDO_MARK_FIRST = 1,  // the first position names the record that removed its item
    UNDO_MARK_SECOND = 4, // the same for the second position
    UNDO_MARK_LEVEL = 8,  // the record ends a level
};

// Bytes a record costs beside the characters of its text (2 a unit).
constexpr int UNDO_ITEM_CHARGE = 44;

struct CUndoItem {
    BYTE m_nKind = 0;
    BYTE m_nMarks = 0;
    int m_nLevelCount = 0; // level marks that end on this record
    int m_nNumber = 0;     // text offset, old segment number or first moved segment
    POSITION m_posFirst = NULL;  // the item, or its previous neighbour
    POSITION m_posSecond = NULL; // the next neighbour
    int m_nMoveLast = 0;   // kind 11: last moved segment
    int m_nMoveDest = 0;   // kind 11: destination segment
    CSegment m_seg;        // a copy of an item; text edits keep characters in its text

    bool EndsLevel() const { return (m_nMarks & UNDO_MARK_LEVEL) != 0; }
    void MarkLevelEnd() { m_nMarks |= UNDO_MARK_LEVEL; }
    int Charge() const { return UNDO_ITEM_CHARGE + 2 * m_seg.m_strText.GetLength(); }
};

class CUndoSegList : public CList<CSegment, CSegment&> {
public:
    typedef CList<CSegment, CSegment&> CBaseList;

    CUndoSegList();
    ~CUndoSegList() override;

    // Read-only access; writing goes through the recording members.
    const CSegment& GetHead() const { return Items().GetHead(); }
    const CSegment& GetTail() const { return Items().GetTail(); }
    const CSegment& GetNext(POSITION& pos) const { return Items().GetNext(pos); }
    const CSegment& GetPrev(POSITION& pos) const { return Items().GetPrev(pos); }
    const CSegment& GetAt(POSITION pos) const { return Items().GetAt(pos); }

    // Writable item; records the item as it is unless the open level already
    // holds a copy of it.
    CSegment& WriteGetAt(POSITION pos);
    CSegment& WriteGetHead();
    CSegment& WriteGetTail();
    CSegment& WriteGetNext(POSITION& pos);
    CSegment& WriteGetPrev(POSITION& pos);
    void SetAt(POSITION pos, const CSegment& seg);

    POSITION AddHead(const CSegment& seg);
    POSITION AddTail(const CSegment& seg);
    POSITION InsertBefore(POSITION pos, const CSegment& seg);
    POSITION InsertAfter(POSITION pos, const CSegment& seg);
    void AddHead(CList<CSegment, CSegment&>* pOther);
    void AddTail(CList<CSegment, CSegment&>* pOther);
    void RemoveAt(POSITION pos);
    CSegment RemoveHead();
    CSegment RemoveTail();
    void RemoveAll();

    // Text edits of one item; runs of keystrokes at adjacent places merge
    // into one record when a level is marked after each of them.
    void TypeChar(POSITION pos, int nOffset, WCHAR ch);
    void OverTypeChar(POSITION pos, int nOffset, WCHAR ch);
    void DelChar(POSITION pos, int nOffset);
    void BsChar(POSITION pos, int nOffset);
    void InsertBlock(POSITION pos, int nOffset, CUString text);
    void DeleteBlock(POSITION pos, int nOffset, int nCount, int bCaretAtStart);

    // Moves segments nFirst to nLast behind segment nDest (-1: the last
    // segment with visible text) and renumbers the whole list.
    void MoveSegments(int nFirst, int nLast, int nDest);
    // Renumbers from pos to the end, starting at nNumber.
    void RenumberSegments(POSITION pos, int nNumber);

    void EnableUndo(int bOn) { m_bEnabled = bOn; }
    int IsUndoEnabled() const { return m_bEnabled; }
    int MarkUndoLevel();
    void SetLastUndoLevel(int nLevels);
    int Undo(int& nSegNum, POSITION& pos, int& nOffset, int& bTextEdit);
    int Redo(int& nSegNum, POSITION& pos, int& nOffset, int& bTextEdit);
    int CanUndo() const;
    int CanRedo() const;
    void ClearUndoBuffer();
    int GetMemUsage() const { return m_nMemory; }
    int CanRemoveLevel() const { return History().CanRemoveLevel(); }
    void RemoveLevel();

protected:
    void DeleteUndone();
    void MarkDeleted(POSITION item, POSITION record);
    void MarkUndeleted(POSITION newItem, POSITION record);
    void MarkMoved(POSITION oldItem, POSITION newItem);
    POSITION AddUItem(CUndoItem& item);
    void RemoveUItem(POSITION pos);
    POSITION GetLastVisibleSegment(int& nSegNum);
    int DoMoveSegments(int& nFirst, int& nLast, int& nDest, int bRepoint);
    void DoRenumberSegments(POSITION pos, int nNumber);
    // A move record's destination when the inverse move goes in front of
    // segment 0.
    static constexpr int MOVE_TO_FRONT = -2;

    int m_bEnabled = 0;
    POSITION m_posCurrent = NULL; // the last done record
    int m_nPending = 0;           // empty levels still done on the last done record
    CList<CUndoItem, CUndoItem&> m_undoList;
    int m_nMemory = 0;
    int m_nLevels = 0;            // done levels that end on a record
    int m_nHeadLevels = 0;        // done levels before the first record

private:
    // The plain list underneath, for changes that make no record.
    CBaseList& Items() const { return const_cast<CUndoSegList&>(*this); }

    // What Undo and Redo report: the last record replayed.
    struct ReplayResult {
        int nSegNum = 0;
        POSITION pos = NULL;
        int nOffset = 0;
        int bTextEdit = 0;

        void CopyOut(int& nSegNumOut, POSITION& posOut, int& nOffsetOut, int& bTextEditOut) const
        {
            nSegNumOut = nSegNum;
            posOut = pos;
            nOffsetOut = nOffset;
            bTextEditOut = bTextEdit;
        }
    };

    // The level model over the history members; the const one only answers.
    CUndoHistory<CUndoItem> History();
    const CUndoHistory<CUndoItem> History() const;
    // A recording member's start: drop the undone records when enabled.
    bool BeginRecording();
    void MergeOrAddTextEdit(BYTE nKind, POSITION pos, int nOffset, WCHAR ch);
    POSITION InsertRecorded(POSITION newPos);
    POSITION ReinsertItem(POSITION recPos);
    void RemoveItemOfRecord(POSITION recPos);
    bool ReplayUndo(POSITION recPos, ReplayResult& out);
    bool ReplayRedo(POSITION recPos, ReplayResult& out);
    void ReplayTextEdit(CUndoItem& rec, bool bUndo, ReplayResult& out);
    bool IsSkipped(const CUndoItem& rec, bool bUndo) const;
};
