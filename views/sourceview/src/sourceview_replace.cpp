// CSourceView: deleting the selection and replacing it (or inserting at
// the caret) line by line, through the undoable list; the find engine's
// replacements and the translation view's typing and pasting use them.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"

#include "list_walk.h"

#include <vector>

using listwalk::IsText;
using listwalk::NextText;

// Text items are trimmed or emptied in place and stay in the list, so positions and the segment
// structure survive the deletion. A missing or zero-length selection is dropped and gives FALSE; a
// refused edit also gives FALSE but leaves the selection as it was.
BOOL CSourceView::DeleteSelection(int bForward, int bUpdate)
{
    if (m_posSelStart == NULL || m_posSelEnd == NULL ||
        (m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd)) {
        m_posSelStart = m_posSelEnd = NULL;
        return FALSE;
    }
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return FALSE;
    }
    CUndoSegList& list = GetUndoSegList();
    CK63SubstDoc* pDoc = GetSubstDoc();
    POSITION s = m_posSelStart, e = m_posSelEnd;
    int so = m_nSelStart, eo = m_nSelEnd;
    // The walk below runs forward, while a selection dragged upwards has its end before its start.
    // Ordering the ends first lets the loop meet e after s.
    NormalizeSelection(s, e, so, eo);
    const long firstSeg = list.GetAt(s).m_nSegNum, lastSeg = list.GetAt(e).m_nSegNum;
    POSITION caret = NULL;
    int caretOffset = 0;
    for (POSITION p = s; p != NULL;) {
        const POSITION here = p;
        list.GetNext(p);
        if (IsText(list.GetAt(here))) {
            if (here == s && here == e) {
                // Both ends lie in one item: with "abcdef", so 2 and eo 4, two characters go from
                // offset 2 and "abef" stays.
                list.DeleteBlock(here, so, eo - so, bForward);
                caret = s;
                caretOffset = so;
            } else if (here == s) {
                // Across several items the first keeps its head and the last its tail: "Hello" cut
                // at so 2 leaves "He", "world" cut at eo 3 leaves "ld". bForward decides which of
                // the two remains gets the caret.
                CSegment& item = list.WriteGetAt(here);
                item.m_strText = item.m_strText.Left(so);
                if (!bForward) {
                    caret = s;
                    caretOffset = so;
                }
            } else if (here == e) {
                CSegment& item = list.WriteGetAt(here);
                item.m_strText = item.m_strText.Mid(eo);
                if (bForward) {
                    caret = e;
                    caretOffset = 0;
                }
            } else {
                list.WriteGetAt(here).m_strText.Empty();
            }
            if (pDoc != NULL)
                pDoc->ClearCompletedFlag(list.GetAt(here).m_nSegNum);
        }
        if (here == e)
            break;
    }
    // The caret is still unset when the end that bForward picks is not a text item; it then goes
    // to the start of that item.
    if (caret == NULL) {
        caret = bForward ? e : s;
        caretOffset = 0;
    }
    m_posCaret = caret;
    m_nCaretOffset = caretOffset;
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;

    // A translation that lost the source's formatting needs format paint.
    bool marked = false;
    for (long n = firstSeg; pDoc != NULL && n <= lastSeg; n++) {
        if (!pDoc->IsFmtPaintRequired(n, NULL, NULL, NULL))
            continue;
        // The array may be shorter than the segment number, so SetAtGrow extends it up to n.
        if (n > pDoc->m_SegDataArr.GetUpperBound()) {
            CSegData data;
            data.m_nFlags = SD_FMTPAINT | SD_FMTPAINTSEEN;
            pDoc->m_SegDataArr.SetAtGrow((int)n, data);
            // Set just for a newly raised flag, so segments that already carried it cause no
            // broadcast.
            marked = true;
        } else if (!(pDoc->m_SegDataArr.ElementAt((int)n).m_nFlags & SD_FMTPAINT)) {
            pDoc->m_SegDataArr.WriteElementAt((int)n).m_nFlags |= SD_FMTPAINT | SD_FMTPAINTSEEN;
            marked = true;
        }
    }
    // This view is refreshed directly because UpdateAllViews below skips its sender.
    if (bUpdate)
        OnUpdate(this, 0, NULL);
    if (pDoc != NULL) {
        if (marked && bUpdate) {
            CUpdateData range(firstSeg);
            // A single segment is sent with 0 as its last number: 5 to 5 becomes 5 and 0, 5 to 8
            // stays 5 and 8.
            range.m_nLast = lastSeg == firstSeg ? 0 : lastSeg;
            pDoc->UpdateAllViews(this, 0x1001, &range);
        }
        pDoc->SetModifiedFlag(TRUE);
    }
    if (bUpdate && GetSafeHwnd() != NULL)
        OnSetCaret(0);
    return TRUE;
}

// With a selection, successive lines go to successive segments; lines left over once the end item
// is reached are not inserted. Without one, just the first line is inserted at the caret. pText
// must be writable.
void CSourceView::ReplaceSelection(WCHAR* pText, int bSelect)
{
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    CUndoSegList& list = GetUndoSegList();
    CK63SubstDoc* pDoc = GetSubstDoc();
    auto clearCompleted = [&](POSITION p) {
        if (pDoc != NULL)
            pDoc->ClearCompletedFlag(list.GetAt(p).m_nSegNum);
    };

    // The text line by line; the breaks are overwritten in the caller's
    // buffer.
    std::vector<CUString> lines;
    // A run of breaks counts as one, so "a\r\n\r\nb" gives "a" and "b", while a leading break
    // gives an empty first line.
    for (WCHAR* p = pText; p != NULL && *p != 0;) {
        WCHAR* q = p;
        while (*q != 0 && *q != 0x0A && *q != 0x0D)
            q++;
        lines.emplace_back(p, (int)(q - p));
        while (*q == 0x0A || *q == 0x0D)
            *q++ = 0;
        p = q;
    }
    // Guarantees that front() exists, and makes replacing with empty text a plain deletion.
    if (lines.empty())
        lines.emplace_back();

    POSITION s = m_posSelStart, e = m_posSelEnd;
    int so = m_nSelStart, eo = m_nSelEnd;
    const bool hasSel = s != NULL && e != NULL && !(s == e && so == eo);
    POSITION caret = NULL;
    int caretOffset = 0;

    if (!hasSel) {
        if (m_posCaret == NULL)
            return;
        const CUString& line = lines.front();
        const int at = m_nCaretOffset;
        if (!line.IsEmpty())
            list.InsertBlock(m_posCaret, at, line);
        clearCompleted(m_posCaret);
        if (bSelect) {
            m_posSelStart = m_posCaret;
            m_nSelStart = at;
            m_posSelEnd = m_posCaret;
            m_nSelEnd = at + line.GetLength();
        }
        m_nCaretOffset = at + line.GetLength();
        return;
    }

    NormalizeSelection(s, e, so, eo);
    // A start at the very end of an item selects nothing of it. Moving to the next text item of
    // the same segment puts the new text into the item whose text is being replaced.
    if (IsText(list.GetAt(s)) && so == list.GetAt(s).m_strText.GetLength()) {
        const POSITION n = NextText(list, s);
        if (n != NULL && list.GetAt(n).m_nSegNum == list.GetAt(s).m_nSegNum) {
            s = n;
            so = 0;
        }
    }
    if (bSelect) {
        m_posSelStart = s;
        m_nSelStart = so;
        m_posSelEnd = NULL;
    }
    size_t next = 0;
    POSITION p = s;
    int off = so;
    while (p != NULL) {
        const LONG seg = list.GetAt(p).m_nSegNum;
        // Segments beyond the last line get an empty one: two lines over three segments leave the
        // third without its selected text.
        const CUString line = next < lines.size() ? lines[next++] : CUString();
        const int n = line.GetLength();
        clearCompleted(p);
        if (p == e) {
            // With off 2, eo 5 and a four-character line, three characters go, four come in at 2
            // and the caret lands at 6. Deleting first keeps eo valid.
            if (eo > off)
                list.DeleteBlock(p, off, eo - off, 1);
            if (n > 0)
                list.InsertBlock(p, off, line);
            caret = p;
            caretOffset = off + n;
            if (bSelect) {
                m_posSelEnd = p;
                m_nSelEnd = off + n;
            }
            break;
        }
        {
            CSegment& item = list.WriteGetAt(p);
            // The end lies further on, so whatever follows off in this item is selected and gives
            // way to the line.
            item.m_strText = item.m_strText.Left(off) + line;
        }
        if (bSelect) {
            m_posSelEnd = p;
            m_nSelEnd = off + n;
        }
        // The rest of the segment within the selection goes.
        bool reachedEnd = false;
        POSITION q = p;
        list.GetNext(q);
        while (q != NULL && list.GetAt(q).m_nSegNum == seg) {
            const POSITION here = q;
            list.GetNext(q);
            if (!IsText(list.GetAt(here)))
                continue;
            CSegment& item = list.WriteGetAt(here);
            // The selection ends in a later item of the same segment. Its tail after eo stays, and
            // the caret at its start stands right behind the inserted line.
            if (here == e) {
                item.m_strText = item.m_strText.Mid(eo);
                caret = e;
                caretOffset = 0;
                if (bSelect) {
                    m_posSelEnd = e;
                    m_nSelEnd = 0;
                }
                reachedEnd = true;
                break;
            }
            item.m_strText.Empty();
        }
        if (reachedEnd)
            break;
        // The next line goes to the first text item of the next segment.
        p = q;
        while (p != NULL && !IsText(list.GetAt(p)))
            list.GetNext(p);
        // From the second segment on the selection covers the item from its beginning.
        off = 0;
    }
    if (caret == NULL) {
        caret = e;
        caretOffset = 0;
        if (bSelect) {
            m_posSelEnd = e;
            m_nSelEnd = 0;
        }
    }
    m_posCaret = caret;
    m_nCaretOffset = caretOffset;
}
