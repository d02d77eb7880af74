// CSourceView: the format-paint selection, a group of formatting tags (an
// opening tag, its closing partner and what lies between) that the editor
// copies from the source into the translation. The document keeps it so
// that every view shows the same one.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "sourceview_ids.h"
#include "textcore/segnav.h"

#include <memory>

namespace {

// Bit 0x20 is not enough: an item that also carries 0x20000000 fails the test. SelectPaintGroup
// and NextPaintSel look for such an item when they shift the caret themselves.
bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

bool IsStandalone(DWORD flags)
{
    return (flags & 0x60000000) == 0x40000000;
}

// The mask includes 0x20, 0x20000000 and 0x40000000, so text items and standalone tags are not
// generic either.
bool IsGeneric(DWORD flags)
{
    return (flags & 0x6100022F) == 0;
}

// Two tags of one pair kind: equal flags apart from the closing bit and
// the same tag id.
bool SamePair(const CSegment& a, const CSegment& b)
{
    // The test does not tell which tag opens and which closes, and a tag matches itself.
    // NextPaintSel relies on that to count its starting tag.
    return (a.m_dwFlags & ~0x80000000u) == (b.m_dwFlags & ~0x80000000u) && a.m_nTagId == b.m_nTagId;
}

// From the caret element, the tag that opens (bBackward) or closes the
// group at nLevel; NULL when the walk leaves the element's paragraph.
POSITION WalkToGroupTag(CUndoSegList& list, POSITION from, int nLevel, bool bBackward)
{
    // The starting element is stepped over, not counted. Tag ids are not compared in this walk, so
    // the caller must check that the tags found in the two directions belong together.
    const LONG para = list.GetAt(from).m_nPara;
    int count = nLevel;
    POSITION pos = from;
    bBackward ? list.GetPrev(pos) : list.GetNext(pos);
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& item = bBackward ? list.GetPrev(pos) : list.GetNext(pos);
        if (item.m_nPara != para || (item.m_dwFlags & 0xF))
            return NULL;
        if (item.m_dwFlags & 0x20 || !IsGeneric(item.m_dwFlags))
            continue;
        // A tag facing the other way starts a nested group, which its partner must cancel first.
        // Going back at level 1 over close i, x, open i, open b, the count goes 2, then 1, then 0,
        // and open b is returned.
        const bool closing = (item.m_dwFlags & 0x80000000) != 0;
        if (closing == bBackward)
            count++;
        else if (--count == 0)
            return here;
    }
    return NULL;
}

bool Within(CUndoSegList& list, POSITION pos, POSITION start, POSITION end)
{
    for (POSITION walk = start; walk != NULL;) {
        const POSITION here = walk;
        list.GetNext(walk);
        if (here == pos)
            return true;
        // Tested after the comparison with pos, so the end element counts as inside.
        if (here == end)
            break;
    }
    return false;
}

} // namespace

void CSourceView::InvertPaintSel()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || pDoc->m_posFmtPaintStart == NULL || pDoc->m_posFmtPaintEnd == NULL || GetSafeHwnd() == NULL)
        return;
    CClientDC dc(this);
    // The last argument is 0 while the mode is on, as for a newly chosen range elsewhere, and 1
    // while it is off, as for a range being given up.
    InvertText(&dc, pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd, 0, 0, !pDoc->m_bFmtPaintMode);
}

// Returns TRUE when a range was chosen. A click on a standalone tag takes that tag alone;
// otherwise the pair around the caret is looked for.
BOOL CSourceView::SelectPaintGroup(CPoint point)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    CClientDC dc(this);
    if (pDoc->m_posFmtPaintStart != NULL && pDoc->m_posFmtPaintEnd != NULL)
        InvertText(&dc, pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd, 0, 0, 1);
    SelectPoint(point, 0, 1, 0);
    if (m_posCaret == NULL)
        return FALSE;
    if (IsStandalone(list.GetAt(m_posCaret).m_dwFlags)) {
        pDoc->m_posFmtPaintStart = pDoc->m_posFmtPaintEnd = m_posCaret;
        InvertText(&dc, m_posCaret, m_posCaret, 0, 0, 0);
        return TRUE;
    }
    const bool inside = pDoc->m_posFmtPaintStart != NULL &&
                        Within(list, m_posCaret, pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd);
    // A click inside the present range asks for the next level out: after level 1 it starts at 2,
    // while a click elsewhere starts at 1. This has to be settled before the loop clears the
    // range.
    int level = inside ? pDoc->m_nFmtPaintLevel + 1 : 1;
    // When an outer level yields nothing, the second attempt starts over at level 1, so repeated
    // clicks come back to the innermost group.
    for (int attempt = 0; attempt < 2; attempt++) {
        // The caret is placed anew in each attempt, because the shift below may have moved it.
        SelectPoint(point, 0, 0, 0);
        if (m_posCaret == NULL)
            return FALSE;
        // A caret at the end of an item counts as standing before the next text. In open b, x,
        // close b, y, a click just behind x moves the caret to y, outside the b pair.
        if (m_nCaretOffset >= list.GetAt(m_posCaret).m_strText.GetLength()) {
            POSITION next = m_posCaret;
            list.GetNext(next);
            while (next != NULL && !IsTextItem(list.GetAt(next).m_dwFlags))
                list.GetNext(next);
            if (next != NULL) {
                m_posCaret = next;
                m_nCaretOffset = 0;
            }
        }
        POSITION open = WalkToGroupTag(list, m_posCaret, level, true);
        POSITION close = WalkToGroupTag(list, m_posCaret, level, false);
        pDoc->m_posFmtPaintStart = pDoc->m_posFmtPaintEnd = NULL;
        // Read after the shift, since the next text item may lie in another paragraph.
        const LONG para = list.GetAt(m_posCaret).m_nPara;
        // The range grows over identical pairs that directly enclose it.
        while (open != NULL && close != NULL) {
            const CSegment& a = list.GetAt(open);
            const CSegment& b = list.GetAt(close);
            // If the first two tags already fail, the range stays NULL and the attempt has failed.
            // For open b, open i, x, close i, close b, level 1 takes the i pair and then widens to
            // the b pair.
            if (a.m_nPara != para || b.m_nPara != para || (a.m_dwFlags & 0x20) || (b.m_dwFlags & 0x20) ||
                !IsGeneric(a.m_dwFlags) || !IsGeneric(b.m_dwFlags) || !SamePair(a, b))
                break;
            pDoc->m_posFmtPaintStart = open;
            pDoc->m_posFmtPaintEnd = close;
            list.GetPrev(open);
            list.GetNext(close);
        }
        if (pDoc->m_posFmtPaintStart != NULL) {
            pDoc->m_nFmtPaintLevel = level;
            InvertText(&dc, pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd, 0, 0, 0);
            return TRUE;
        }
        if (level == 1) {
            ::MessageBeep(0);
            return FALSE;
        }
        level = 1;
    }
    return FALSE;
}

// Moves the range to the next group in the given direction, going round the list at most once.
// Without a window the search still runs and only the inverting is left out.
void CSourceView::NextPaintSel(int bForward)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    CUndoSegList& list = GetSegList();
    std::unique_ptr<CClientDC> dc;
    if (GetSafeHwnd() != NULL)
        dc = std::make_unique<CClientDC>(this);
    POSITION oldStart = pDoc->m_posFmtPaintStart, oldEnd = pDoc->m_posFmtPaintEnd;
    if (oldStart != NULL && oldEnd != NULL && dc)
        InvertText(dc.get(), oldStart, oldEnd, 0, 0, 1);
    bool wrapped = false;
    POSITION pos = NULL;
    if (oldStart == NULL) {
        pos = bForward ? list.GetHeadPosition() : list.GetTailPosition();
        // A search from the very end already covers the whole list, so the second pass is ruled
        // out.
        wrapped = true;
    } else {
        // A symmetric nest is left at its innermost point, so that the
        // inner groups come next.
        POSITION a = oldStart, b = oldEnd;
        bool nest = a != b;
        // Both ends move inwards together. For open b, open i, x, close i, close b they meet on x
        // and the search resumes there. For open b, x, y, close b the two texts end the
        // comparison, and the search resumes next to the old range's end.
        while (nest && a != b) {
            const CSegment& x = list.GetAt(a);
            const CSegment& y = list.GetAt(b);
            if ((x.m_dwFlags & 0x20) || (y.m_dwFlags & 0x20) || !IsGeneric(x.m_dwFlags) || !SamePair(x, y)) {
                nest = false;
                break;
            }
            list.GetNext(a);
            // Checked between the two steps, so that the ends cannot pass each other when no
            // element lies between the innermost tags.
            if (a == b)
                break;
            list.GetPrev(b);
        }
        if (nest)
            pos = bForward ? a : b;
        else {
            pos = bForward ? oldStart : oldEnd;
            bForward ? list.GetNext(pos) : list.GetPrev(pos);
        }
    }
    pDoc->m_posFmtPaintStart = pDoc->m_posFmtPaintEnd = NULL;
    for (int pass = 0; pass < 2 && pDoc->m_posFmtPaintStart == NULL; pass++) {
        if (pass == 1) {
            if (wrapped)
                break;
            wrapped = true;
            pos = bForward ? list.GetHeadPosition() : list.GetTailPosition();
        }
        while (pos != NULL) {
            const POSITION here = pos;
            const CSegment& item = bForward ? list.GetNext(pos) : list.GetPrev(pos);
            // The mask drops text but leaves out 0x40000000, so standalone tags reach the test
            // below.
            if (item.m_dwFlags & 0x230000AF)
                continue;
            // With this switch on, only tags in segments whose data record has flag 0x1000 are
            // candidates.
            if (pDoc->m_bNextFmtPaintReq) {
                const int seg = item.m_nSegNum;
                if (seg > pDoc->m_SegDataArr.GetUpperBound() || !(pDoc->m_SegDataArr.GetAt(seg).m_nFlags & 0x1000))
                    continue;
            }
            if (IsStandalone(item.m_dwFlags)) {
                pDoc->m_posFmtPaintStart = pDoc->m_posFmtPaintEnd = here;
                break;
            }
            const bool opening = !(item.m_dwFlags & 0x80000000);
            if (opening != (bForward != 0))
                continue; // only a tag that opens in the search direction
            // Its partner: counted over tags of the same kind.
            int count = 0;
            POSITION walk = here;
            POSITION partner = NULL;
            while (walk != NULL) {
                const POSITION at = walk;
                const CSegment& other = opening ? list.GetNext(walk) : list.GetPrev(walk);
                if ((other.m_dwFlags & 0x20) || !SamePair(item, other))
                    continue;
                // The walk starts on the tag itself, so the count begins at 1. Tags facing the
                // same way add one and partners take one off: open b, open b, close b, close b
                // gives 1, 2, 1, 0, and the last tag is the partner.
                count += ((other.m_dwFlags & 0x80000000) != 0) == !opening ? 1 : -1;
                if (count == 0) {
                    partner = at;
                    break;
                }
            }
            if (partner == NULL)
                continue;
            // Start and end are kept in list order whichever way the search ran.
            pDoc->m_posFmtPaintStart = opening ? here : partner;
            pDoc->m_posFmtPaintEnd = opening ? partner : here;
            break;
        }
    }
    // The range was cleared before the search, so after the message no group is selected and the
    // caret has not moved.
    if (pDoc->m_posFmtPaintStart == NULL) {
        AfxMessageBox(IDS_NO_FMT_PAINT_REQUIRED, MB_ICONINFORMATION);
        return;
    }
    if (dc)
        InvertText(dc.get(), pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd, 0, 0, 0);
    DisplaySegment(list.GetAt(pDoc->m_posFmtPaintStart).m_nSegNum);
    DisplaySegment(list.GetAt(pDoc->m_posFmtPaintEnd).m_nSegNum);
    // The caret goes to the first text item at or after the range's start; if none follows, it
    // stays where it was.
    POSITION caret = pDoc->m_posFmtPaintStart;
    while (caret != NULL && !IsTextItem(list.GetAt(caret).m_dwFlags))
        list.GetNext(caret);
    if (caret != NULL) {
        m_posCaret = caret;
        m_nCaretOffset = 0;
    }
    OnSetCaret(0);
}
