// CUndoSegList text edits. The item's text is changed in place (no copy
// record); the record holds only the characters. The translation view marks a
// level after every keystroke, so a run of keystrokes at adjacent places in
// one item merges into one record whose level count equals its length, and
// one user undo (repeated while nothing is replayed) removes the whole run.
#include "textcore/undoseglist.h"

namespace {

void InsertText(CUString& text, int nOffset, const CUString& inserted)
{
    text = text.Left(nOffset) + inserted + text.Mid(nOffset);
}

void InsertChar(CUString& text, int nOffset, WCHAR ch)
{
    text = text.Left(nOffset) + ch + text.Mid(nOffset);
}

void RemoveText(CUString& text, int nOffset, int nCount)
{
    text = text.Left(nOffset) + text.Mid(nOffset + nCount);
}

// The merge test shared by the four keystroke kinds: same kind and item, a
// run that has had one level mark per character, and the keystroke adjacent
// to the run: the run starts at nRunOffset.
bool ExtendsRun(const CUndoItem& rec, BYTE nKind, POSITION pos, int nRunOffset)
{
    return rec.m_nKind == nKind && !(rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == pos
        && nRunOffset == rec.m_nNumber
        && rec.m_nLevelCount == rec.m_seg.m_strText.GetLength();
}

} // namespace

void CUndoSegList::MergeOrAddTextEdit(BYTE nKind, POSITION pos, int nOffset, WCHAR ch)
{
    if (!BeginRecording())
        return;
    CUndoItem* pNewest = History().Newest();
    if (pNewest != NULL) {
        int nLength = pNewest->m_seg.m_strText.GetLength();
        CUString& run = pNewest->m_seg.m_strText;
        switch (nKind) {
        case UNDO_TYPE:
        case UNDO_OVERTYPE:
            if (ExtendsRun(*pNewest, nKind, pos, nOffset - nLength)) {
                run += ch;
                m_nMemory += 2;
                return;
            }
            break;
        case UNDO_DELCHAR:
            if (ExtendsRun(*pNewest, nKind, pos, nOffset)) {
                run += ch;
                m_nMemory += 2;
                return;
            }
            break;
        case UNDO_BSCHAR:
            if (ExtendsRun(*pNewest, nKind, pos, nOffset + nLength)) {
                run = ch + run;
                m_nMemory += 2;
                return;
            }
            break;
        }
    }
    CUndoItem rec;
    rec.m_nKind = nKind;
    rec.m_nNumber = nOffset;
    rec.m_posFirst = pos;
    rec.m_seg.m_strText = CUString(ch, 1);
    AddUItem(rec);
}

void CUndoSegList::TypeChar(POSITION pos, int nOffset, WCHAR ch)
{
    InsertChar(Items().GetAt(pos).m_strText, nOffset, ch);
    MergeOrAddTextEdit(UNDO_TYPE, pos, nOffset, ch);
}

void CUndoSegList::OverTypeChar(POSITION pos, int nOffset, WCHAR ch)
{
    CUString& text = Items().GetAt(pos).m_strText;
    WCHAR old = 0; // a character typed beyond the end overwrote nothing
    if (nOffset < text.GetLength()) {
        old = text.GetAt(nOffset);
        text.SetAt(nOffset, ch);
    } else {
        text += ch;
    }
    MergeOrAddTextEdit(UNDO_OVERTYPE, pos, nOffset, old);
}

void CUndoSegList::DelChar(POSITION pos, int nOffset)
{
    CUString& text = Items().GetAt(pos).m_strText;
    if (nOffset >= text.GetLength())
        return;
    WCHAR deleted = text.GetAt(nOffset);
    RemoveText(text, nOffset, 1);
    MergeOrAddTextEdit(UNDO_DELCHAR, pos, nOffset, deleted);
}

void CUndoSegList::BsChar(POSITION pos, int nOffset)
{
    CUString& text = Items().GetAt(pos).m_strText;
    WCHAR removed = text.GetAt(nOffset);
    RemoveText(text, nOffset, 1);
    MergeOrAddTextEdit(UNDO_BSCHAR, pos, nOffset, removed);
}

void CUndoSegList::InsertBlock(POSITION pos, int nOffset, CUString text)
{
    if (text.IsEmpty())
        return;
    InsertText(Items().GetAt(pos).m_strText, nOffset, text);
    if (!BeginRecording())
        return;
    CUndoItem rec;
    rec.m_nKind = UNDO_INSBLOCK;
    rec.m_nNumber = nOffset;
    rec.m_posFirst = pos;
    rec.m_seg.m_strText = text;
    AddUItem(rec);
}

void CUndoSegList::DeleteBlock(POSITION pos, int nOffset, int nCount, int bCaretAtStart)
{
    if (nCount == 0)
        return;
    CUString& text = Items().GetAt(pos).m_strText;
    CUString deleted = text.Mid(nOffset, nCount);
    RemoveText(text, nOffset, nCount);
    if (!BeginRecording())
        return;

    // Deleting exactly the block just inserted, in the same open level,
    // cancels both.
    CUndoItem* pNewest = History().Newest();
    if (pNewest != NULL && pNewest->m_nKind == UNDO_INSBLOCK && !pNewest->EndsLevel()
        && !(pNewest->m_nMarks & UNDO_MARK_FIRST) && pNewest->m_posFirst == pos
        && pNewest->m_nNumber == nOffset && pNewest->m_seg.m_strText.GetLength() == nCount) {
        History().CancelNewest();
        return;
    }

    CUndoItem rec;
    rec.m_nKind = bCaretAtStart ? UNDO_DELBLOCK_START : UNDO_DELBLOCK_END;
    rec.m_nNumber = nOffset;
    rec.m_posFirst = pos;
    rec.m_seg.m_strText = deleted;
    AddUItem(rec);
}
