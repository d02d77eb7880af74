// CUndoSegDataArr: a document's segment data array, indexed by segment
// number. It keeps the level model of the segment list with undo, so the
// document marks, undoes, redoes and trims one level in its two lists and
// this array together. While undo is enabled the array also keeps a logical
// size of its own: shrinking it leaves the stored elements in place.
#pragma once

#include <vector>

#include "afx/collections.h"
#include "textcore/segdata.h"
#include "textcore/undohistory.h"

// Record kinds of the array's history; UNDO_DATA_LEVEL is added when the
// record ends a level.
enum : BYTE {
    UNDO_DATA_MODIFIED = 0,
    UNDO_DATA_INSERTED = 1,
    UNDO_DATA_REMOVED = 2,
    UNDO_DATA_LEVEL = 0x08,
};

// Bytes a record costs, whatever the element holds.
constexpr int UNDO_DATA_ITEM_CHARGE = 56;

struct CUndoDataItem {
    BYTE m_nKind = UNDO_DATA_MODIFIED;
    int m_nLevelCount = 0; // level marks that end on this record
    int m_nIndex = -1;     // the element the record is about
    CSegData m_data;       // the element's archived fields; no positions, no tokenizer

    bool EndsLevel() const { return (m_nKind & UNDO_DATA_LEVEL) != 0; }
    void MarkLevelEnd() { m_nKind |= UNDO_DATA_LEVEL; }
    int Charge() const { return UNDO_DATA_ITEM_CHARGE; }
};

class CUndoSegDataArr : public CArray<CSegData, CSegData&> {
public:
    typedef CArray<CSegData, CSegData&> CBaseArray;

    CUndoSegDataArr();
    ~CUndoSegDataArr() override;

    // The logical size while undo is enabled, else the stored size.
    int GetSize() const;
    int GetUpperBound() const;
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra() { CBaseArray::FreeExtra(); }
    void RemoveAll();

    const CSegData* GetData() const { return CBaseArray::GetData(); }
    const CSegData* GetData() { return CBaseArray::GetData(); }
    // An index outside the stored elements (a segment number no element
    // has) reads an empty record and writes to a spare one that nothing
    // reads back, never to memory around the array.
    // Copies: a copy never takes over the element's cached tokenizer.
    CSegData operator[](int nIndex) const { return GetAt(nIndex); }
    CSegData GetAt(int nIndex) const { return Holds(nIndex) ? CBaseArray::GetAt(nIndex) : CSegData(); }
    const CSegData& operator[](int nIndex) { return ElementAt(nIndex); }
    const CSegData& ElementAt(int nIndex) { return Holds(nIndex) ? CBaseArray::ElementAt(nIndex) : Outside(); }

    // Writable element; records its value unless the open level already
    // holds a record of this index.
    CSegData& WriteElementAt(int nIndex);
    void SetAt(int nIndex, CSegData& data);
    void SetAtGrow(int nIndex, CSegData& data);
    // Only a count of 1 does anything; the logical size is not changed.
    void InsertAt(int nIndex, CSegData& data, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);

    void EnableUndo(int bOn);
    int IsUndoEnabled() const { return m_bEnabled; }
    int MarkUndoLevel();
    void SetLastUndoLevel(int nLevels);
    int Undo(int& nIndex, int& bStructural);
    int Redo(int& nIndex, int& bStructural);
    int CanUndo() const;
    int CanRedo() const;
    void ClearUndoBuffer();
    int GetMemUsage() const { return m_nMemory; }
    int CanRemoveLevel() const { return History().CanRemoveLevel(); }
    void RemoveLevel();

protected:
    void DeleteUndone();
    POSITION AddUItem(CUndoDataItem& item);
    void RemoveUItem(POSITION pos);

    // Whole-array changes would bypass the history: they do nothing here.
    int Add(CSegData& data);
    int Append(const CBaseArray& src);
    void Copy(const CBaseArray& src);
    void InsertAt(int nStartIndex, CUndoSegDataArr* pNewArray);

    int m_bEnabled = 0;
    int m_nLogicalSize = 0;
    POSITION m_posCurrent = NULL; // the last done record
    int m_nPending = 0;           // empty levels still done on the last done record
    CList<CUndoDataItem, CUndoDataItem&> m_undoList;
    int m_nMemory = 0;
    int m_nLevels = 0;            // done levels that end on a record
    int m_nHeadLevels = 0;        // done levels before the first record

private:
    bool Holds(int nIndex) const { return nIndex >= 0 && nIndex < CBaseArray::GetSize(); }
    CSegData& Outside();
    CSegData m_outside;

    // Which elements the open level holds a record of, so that writing an
    // element does not walk the level (a whole-document operation writes
    // thousands in one). An element is in the open level when its mark
    // equals the stamp; a new stamp empties the level at once. Changes to the
    // history other than appending make the index unknown; the next write
    // reads it again from the history.
    bool OpenLevelHolds(int nIndex);
    void NoteOpenLevelRecord(int nIndex);
    void StartOpenLevel();
    std::vector<unsigned> m_openLevelMarks;
    unsigned m_nOpenLevelStamp = 1;
    bool m_bOpenLevelKnown = true;

    // The level model over the history members; the const one only answers.
    CUndoHistory<CUndoDataItem> History();
    const CUndoHistory<CUndoDataItem> History() const;
    void AddRecord(BYTE nKind, int nIndex, const CSegData& value);
    void ReplayUndo(CUndoDataItem& rec, int& bStructural);
    void ReplayRedo(CUndoDataItem& rec, int& bStructural);
    void ExchangeModified(CUndoDataItem& rec, int& bStructural);
};
