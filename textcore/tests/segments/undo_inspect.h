// The undoable containers with their history opened up for the tests, and
// the document's way of undoing: repeat while nothing is replayed.
#pragma once

#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"

#include <string>
#include <vector>

class CInspectableSegList : public CUndoSegList {
public:
    std::vector<CUndoItem> Records() const
    {
        std::vector<CUndoItem> out;
        for (POSITION pos = m_undoList.GetHeadPosition(); pos != NULL;)
            out.push_back(m_undoList.GetNext(pos));
        return out;
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> out;
        for (const CUndoItem& rec : Records())
            out.push_back(rec.m_nKind);
        return out;
    }
};

class CInspectableDataArr : public CUndoSegDataArr {
public:
    int RecordCount() const { return m_undoList.GetCount(); }
    bool HasDoneRecord() const { return m_posCurrent != NULL; }
    int StoredSize() const { return CBaseArray::GetSize(); }
};

struct ListUndoOutputs {
    int result = 0;
    int nSegNum = 0;
    POSITION pos = NULL;
    int nOffset = 0;
    int bTextEdit = 0;
};

// One user undo: the document undoes until a record is replayed (an empty
// level replays nothing).
inline ListUndoOutputs UserUndo(CUndoSegList& list, int maxCalls = 20)
{
    ListUndoOutputs out;
    for (int i = 0; i < maxCalls && !out.result; ++i)
        out.result = list.Undo(out.nSegNum, out.pos, out.nOffset, out.bTextEdit);
    return out;
}

inline ListUndoOutputs ListRedo(CUndoSegList& list)
{
    ListUndoOutputs out;
    out.result = list.Redo(out.nSegNum, out.pos, out.nOffset, out.bTextEdit);
    return out;
}

inline std::u16string TextOf(const CSegment& seg)
{
    return std::u16string(static_cast<const WCHAR*>(seg.m_strText), seg.m_strText.GetLength());
}
