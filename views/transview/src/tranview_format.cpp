// CTranView: bold, italic and underline of the selection. A format is a
// pair of tag items around text items; these operations insert, move and
// remove such tags and work out which of the three commands may run.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/consistency.h"
#include "textcore/segflags.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr DWORD ALL_FORMATS = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
// Nothing may be added or changed.
constexpr DWORD MASK_LOCKED = ALL_FORMATS | 0x100;

bool IsText(const CSegment& item)
{
    return (item.m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT;
}

// Stops the widening in WidenToFormatTags, so a range does not grow across such an item.
bool IsBoundary(const CSegment& item)
{
    return (item.m_dwFlags & 0xF) != 0;
}

// Lets more through than IsFormatTagOf, whose mask has further bits. A tag may therefore count for
// the nesting and still not be taken as a bold, italic or underline tag.
bool IsPaired(const CSegment& item)
{
    return (item.m_dwFlags & 0x4000022F) == 0;
}

bool IsClosing(const CSegment& item)
{
    return (item.m_dwFlags & SEG_CLOSING) != 0;
}

bool IsFormatTagOf(const CSegment& item, DWORD format)
{
    return (item.m_dwFlags & 0x6100022F) == 0 && (item.m_dwFlags & format) != 0;
}

// Text items have these bits too, as SetFormatButtons reads them. In the widening only non-text
// items are asked.
bool CarriesFormat(const CSegment& item)
{
    return (item.m_dwFlags & ALL_FORMATS) != 0;
}

POSITION Next(CUndoSegList& list, POSITION pos)
{
    list.GetNext(pos);
    return pos;
}

POSITION Prev(CUndoSegList& list, POSITION pos)
{
    list.GetPrev(pos);
    return pos;
}

const char16_t* OpeningText(DWORD format)
{
    if (format == SEG_BOLD)
        return u"<g type=\"bold\">";
    if (format == SEG_ITALIC)
        return u"<g type=\"italic\">";
    // Any other value ends up here, which is why FormatSelection lets only the three single
    // formats through.
    return u"<g type=\"underlined\">";
}

// Paragraph and segment come from the neighbour, so the new tag belongs where it is inserted. The
// tag id is 0 on both sides of a pair.
CSegment FormatTag(DWORD format, bool bClosing, const CSegment& neighbour)
{
    CSegment tag;
    tag.m_nPara = neighbour.m_nPara;
    tag.m_nSegNum = neighbour.m_nSegNum;
    tag.m_dwFlags = bClosing ? format | SEG_CLOSING : format;
    tag.m_nTagId = 0;
    tag.m_strText = CUString(reinterpret_cast<const WCHAR*>(bClosing ? u"</g>" : OpeningText(format)));
    return tag;
}

} // namespace

// S and E are the selected items with the offsets s and e. The items first and last bound the
// wider range with its adjoining format tags, and they are valid only after WidenToFormatTags.
struct CTranView::SelectionRange {
    POSITION S = NULL, E = NULL, first = NULL, last = NULL;
    int s = 0, e = 0;
};

// Fills S, E, s and e in list order and returns FALSE for a missing or empty selection. The ends
// first and last stay NULL.
BOOL CTranView::GetSelectionEnds(SelectionRange& r)
{
    r = SelectionRange();
    if (m_posSelStart == NULL || m_posSelEnd == NULL ||
        (m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd))
        return FALSE;
    r.S = m_posSelStart, r.E = m_posSelEnd, r.s = m_nSelStart, r.e = m_nSelEnd;
    NormalizeSelection(r.S, r.E, r.s, r.e);
    if (r.S == NULL || r.E == NULL)
        return FALSE;
    CUndoSegList& list = GetUndoSegList();
    // A start behind the last character selects nothing of its item, so it moves to the next text.
    // If none follows, it stays.
    if (r.s >= list.GetAt(r.S).m_strText.GetLength()) {
        for (POSITION pos = Next(list, r.S); pos != NULL; pos = Next(list, pos))
            if (IsText(list.GetAt(pos))) {
                // The end moves along when it was on the same item, so that it does not fall
                // behind the start.
                if (r.E == r.S)
                    r.E = pos, r.e = 0;
                r.S = pos, r.s = 0;
                break;
            }
    }
    return TRUE;
}

// The range grows over format tags that sit directly against the selection.
void CTranView::WidenToFormatTags(SelectionRange& r)
{
    CUndoSegList& list = GetUndoSegList();
    POSITION cand = r.S;
    // Goes back as far as tags reach, and a closing tag ends the walk because it belongs to the
    // text before it.
    for (POSITION p = Prev(list, r.S); p != NULL; p = Prev(list, p)) {
        const CSegment& item = list.GetAt(p);
        if (IsText(item) || IsBoundary(item) || (IsPaired(item) && IsClosing(item)))
            break;
        cand = p;
    }
    r.first = r.S;
    // Comes back from the farthest tag and stops at the first one with a format. With <x><b>text,
    // the walk reaches <x> but the range starts at <b>.
    for (POSITION q = cand; q != NULL && q != r.S; q = Next(list, q))
        if (CarriesFormat(list.GetAt(q))) {
            r.first = q;
            break;
        }
    cand = r.E;
    for (POSITION p = Next(list, r.E); p != NULL; p = Next(list, p)) {
        const CSegment& item = list.GetAt(p);
        if (IsText(item) || IsBoundary(item) || (IsPaired(item) && !IsClosing(item)))
            break;
        cand = p;
    }
    r.last = r.E;
    for (POSITION q = cand; q != NULL && q != r.E; q = Prev(list, q))
        if (CarriesFormat(list.GetAt(q))) {
            r.last = q;
            break;
        }
}

void CTranView::SetFormatButtons()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    CUndoSegList& list = GetUndoSegList();
    SelectionRange r;
    // Without a selection the buttons show the formats of the item at the caret, and the mask is
    // locked.
    if (!GetSelectionEnds(r)) {
        if (m_posCaret == NULL)
            return;
        const DWORD flags = list.GetAt(m_posCaret).m_dwFlags;
        pDoc->m_bBold = (flags & SEG_BOLD) != 0;
        pDoc->m_bItalic = (flags & SEG_ITALIC) != 0;
        pDoc->m_bUnderline = (flags & SEG_UNDERLINE) != 0;
        pDoc->m_dwSelFormat = MASK_LOCKED;
        return;
    }
    WidenToFormatTags(r);
    const bool wholeItems = r.s == 0 && r.e >= list.GetAt(r.E).m_strText.GetLength();
    // Starts with all bits set, and each selected text clears the ones it lacks. A bold text next
    // to a bold and italic one leaves only bold.
    DWORD states = ALL_FORMATS, tagged = 0, lastOpen = 0;
    bool hasOpen = false, inside = false;
    int open = 0, danglingClose = 0;
    for (POSITION pos = r.first; pos != NULL; pos = Next(list, pos)) {
        const CSegment& item = list.GetAt(pos);
        if (pos == r.S)
            inside = true;
        if (inside && IsText(item))
            states &= item.m_dwFlags;
        if (IsPaired(item)) {
            if (!IsClosing(item)) {
                open++;
                if (CarriesFormat(item)) {
                    tagged |= item.m_dwFlags;
                    lastOpen = item.m_dwFlags;
                    hasOpen = true;
                }
            } else if (open > 0) {
                open--;
                if (CarriesFormat(item))
                    tagged |= item.m_dwFlags;
            } else {
                // A closing tag with no opening tag in the range. Together with a nonzero open it
                // shows that the range cuts through a pair.
                danglingClose++;
            }
        }
        if (pos == r.E)
            inside = false;
        if (pos == r.last)
            break;
    }
    pDoc->m_bBold = (states & SEG_BOLD) != 0;
    pDoc->m_bItalic = (states & SEG_ITALIC) != 0;
    pDoc->m_bUnderline = (states & SEG_UNDERLINE) != 0;
    // A selection across two segments, or one whose tags are not balanced, gets the locked mask.
    if (list.GetAt(r.S).m_nSegNum != list.GetAt(r.E).m_nSegNum || open != 0 || danglingClose != 0) {
        pDoc->m_dwSelFormat = MASK_LOCKED;
        return;
    }
    // A single bold pair around the text gives italic and underline here. A range without tags
    // gives all three bits in the next step, but not the extra bit of MASK_LOCKED.
    DWORD mask = hasOpen ? ALL_FORMATS & ~lastOpen : 0;
    mask |= ALL_FORMATS & ~tagged;
    // When only part of an item is selected, the formats that all the selected text carries are
    // added to the mask.
    if (!wholeItems)
        mask |= states & ALL_FORMATS;
    pDoc->m_dwSelFormat = mask;
}

void CTranView::FormatSelection(DWORD format)
{
    if (format != SEG_BOLD && format != SEG_ITALIC && format != SEG_UNDERLINE)
        return;
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetUndoSegList();
    SelectionRange r;
    if (GetSelectionEnds(r)) {
        // The document's flag is read as the wanted state, so it has to hold the new value before
        // this call.
        const bool on = (format == SEG_BOLD ? pDoc->m_bBold : format == SEG_ITALIC ? pDoc->m_bItalic
                                                                                    : pDoc->m_bUnderline) != 0;
        InvertSelection(0);
        ApplyFormat(r, format, on);
        // ApplyFormat may have split, merged or removed the items the old ends pointed to, so
        // selection and caret are set again from r.
        m_posSelStart = r.S, m_nSelStart = r.s;
        m_posSelEnd = r.E, m_nSelEnd = r.e;
        m_posCaret = r.E, m_nCaretOffset = r.e;
        const long nSeg = list.GetAt(r.E).m_nSegNum;
        RefreshPastedSegments(nSeg, nSeg);
        pDoc->ClearCompletedFlag((int)nSeg);
        OnUpdate(NULL, 0, NULL);
        pDoc->SetModifiedFlag(TRUE);
        InvertSelection(0);
        OnSetCaret(0);
    }
    ConsistencyCheck(list);
    pDoc->MarkUndoLevel();
}

// Splits the texts at the ends, drops complete pairs of the format inside the range, then moves a
// half pair to the edge or inserts new tags. Items are only marked at first and removed near the
// end, so positions stay usable for the steps between.
void CTranView::ApplyFormat(SelectionRange& r, DWORD format, bool bOn)
{
    CUndoSegList& list = GetUndoSegList();
    // Whole items only: the selection's ends split their text items.
    if (IsText(list.GetAt(r.S)) && r.s > 0 && r.s < list.GetAt(r.S).m_strText.GetLength()) {
        // As in FitFormatRange, the item at the start keeps the rest of the text. An end in the
        // same item is shifted by the length cut off.
        CSegment before = list.GetAt(r.S);
        before.m_strText = before.m_strText.Left(r.s);
        list.InsertBefore(r.S, before);
        CSegment& rest = list.WriteGetAt(r.S);
        rest.m_strText = rest.m_strText.Mid(r.s);
        if (r.E == r.S)
            r.e -= r.s;
        r.s = 0;
    }
    if (IsText(list.GetAt(r.E)) && r.e > 0 && r.e < list.GetAt(r.E).m_strText.GetLength()) {
        CSegment after = list.GetAt(r.E);
        after.m_strText = after.m_strText.Mid(r.e);
        list.InsertAfter(r.E, after);
        list.WriteGetAt(r.E).m_strText = list.GetAt(r.E).m_strText.Left(r.e);
    }
    // Has to follow the splitting. A part that was cut off is a text item, so it stops the
    // widening on its side.
    WidenToFormatTags(r);

    std::vector<POSITION> range;
    for (POSITION pos = r.first; pos != NULL; pos = Next(list, pos)) {
        range.push_back(pos);
        if (pos == r.last)
            break;
    }
    std::set<POSITION> removed;
    std::vector<POSITION> opens, dangling;
    int otherOpen = 0, otherDangling = 0;
    bool pairRemoved = false;
    for (POSITION pos : range) {
        const CSegment& item = list.GetAt(pos);
        if (IsFormatTagOf(item, format)) {
            if (!IsClosing(item)) {
                opens.push_back(pos);
            } else if (!opens.empty()) {
                // A pair inside the range is dropped in both directions. When switching on,
                // a<b>b</b>c first loses the inner pair and then gets one around all of abc.
                removed.insert(opens.front());
                removed.insert(pos);
                opens.erase(opens.begin());
                pairRemoved = true;
            } else {
                dangling.push_back(pos);
            }
        } else if (IsPaired(item)) {
            // Tags of other kinds are only counted. If they are unbalanced, the format's tags are
            // neither moved nor inserted, since that could cross the other pairs.
            if (!IsClosing(item))
                otherOpen++;
            else if (otherOpen > 0)
                otherOpen--;
            else
                otherDangling++;
        }
    }
    // Tracked ends leave removed items towards the inside of the range.
    auto forward = [&](POSITION p) {
        // Starts at p and skips everything marked, so a tracked end lands on an item that will
        // stay. NULL means that nothing is left on that side.
        auto it = std::find(range.begin(), range.end(), p);
        while (it != range.end() && removed.count(*it))
            ++it;
        return it != range.end() ? *it : NULL;
    };
    auto backward = [&](POSITION p) {
        auto it = std::find(range.rbegin(), range.rend(), p);
        while (it != range.rend() && removed.count(*it))
            ++it;
        return it != range.rend() ? *it : NULL;
    };
    auto remove = [&](POSITION p) {
        // Marking comes first, because forward and backward would otherwise stop at p itself.
        removed.insert(p);
        if (p == r.first)
            r.first = forward(p);
        if (p == r.S)
            r.S = forward(p), r.s = 0;
        if (p == r.last)
            r.last = backward(p);
        if (p == r.E)
            r.E = backward(p), r.e = r.E != NULL ? list.GetAt(r.E).m_strText.GetLength() : 0;
    };
    // The pairs found above were only marked. Passing them through remove() also takes the tracked
    // ends off them.
    for (POSITION p : std::set<POSITION>(removed))
        remove(p);
    if (r.first == NULL || r.last == NULL || r.S == NULL || r.E == NULL) {
        for (POSITION p : removed)
            list.RemoveAt(p);
        return;
    }
    auto moveAfter = [&](POSITION tag, POSITION where) {
        if (tag == where)
            return;
        // A tag is moved by inserting a copy and marking the original. The copy lies outside first
        // and last, which stay on the edge items.
        const CSegment copy = list.GetAt(tag);
        remove(tag);
        list.InsertAfter(r.last == NULL ? where : r.last, copy);
    };
    auto moveBefore = [&](POSITION tag) {
        if (tag == r.first)
            return;
        const CSegment copy = list.GetAt(tag);
        remove(tag);
        list.InsertBefore(r.first, copy);
    };
    if (otherOpen == 0 && otherDangling == 0) {
        if (bOn) {
            // The run began before the range and ends in it, so its closing tag moves to the end:
            // <b>a[b</b>c] becomes <b>abc</b>.
            if (!dangling.empty())
                moveAfter(dangling.front(), r.last);
            else if (!opens.empty())
                moveBefore(opens.front());
            else {
                list.InsertBefore(r.first, FormatTag(format, false, list.GetAt(r.first)));
                list.InsertAfter(r.last, FormatTag(format, true, list.GetAt(r.last)));
            }
        } else if (!dangling.empty()) {
            // Switching off lets the run end before the range: <b>a[b</b>c] becomes <b>a</b>bc.
            moveBefore(dangling.front());
        } else if (!opens.empty()) {
            // The mirror case lets the run start behind the range: [a<b>b]c</b> becomes
            // ab<b>c</b>.
            moveAfter(opens.front(), r.last);
        } else if (!pairRemoved) {
            // Turning a format off inside a longer run splits the run.
            if (list.GetAt(r.S).m_dwFlags & format) {
                for (POSITION p = Prev(list, r.S); p != NULL; p = Prev(list, p))
                    if (IsFormatTagOf(list.GetAt(p), format) && !IsClosing(list.GetAt(p)) && !removed.count(p)) {
                        // The new closing tag has the id 0, so the opening tag that it now ends
                        // gets the same one.
                        list.WriteGetAt(p).m_nTagId = 0;
                        break;
                    }
                // Together with the opening tag inserted behind E below, <b>a[b]c</b> becomes
                // <b>a</b>b<b>c</b>.
                list.InsertBefore(r.S, FormatTag(format, true, list.GetAt(r.S)));
            }
            if (list.GetAt(r.E).m_dwFlags & format) {
                for (POSITION p = Next(list, r.E); p != NULL; p = Next(list, p))
                    if (IsFormatTagOf(list.GetAt(p), format) && IsClosing(list.GetAt(p)) && !removed.count(p)) {
                        list.WriteGetAt(p).m_nTagId = 0;
                        break;
                    }
                list.InsertAfter(r.E, FormatTag(format, false, list.GetAt(r.E)));
            }
        }
    }
    // By now no tracked end points to a marked item, so the removal leaves r usable for the
    // merging.
    for (POSITION p : removed)
        list.RemoveAt(p);

    // Neighbouring text items become one.
    POSITION from = Prev(list, r.first) != NULL ? Prev(list, r.first) : r.first;
    // One item beyond the range on each side is included, so that the parts cut off by the splits
    // can join again.
    const POSITION to = Next(list, r.last);
    POSITION prev = NULL;
    for (POSITION pos = from; pos != NULL;) {
        const POSITION here = pos;
        list.GetNext(pos);
        // The item behind the range is still handled, and then the loop ends.
        if (here == to)
            pos = NULL;
        if (prev != NULL && IsText(list.GetAt(prev)) && IsText(list.GetAt(here))) {
            const CSegment earlier = list.GetAt(prev);
            CSegment& later = list.WriteGetAt(here);
            // The later item takes the joined text and the segment number of the earlier one. An
            // end at offset 1 behind a three-character text moves to 4, and an end in the earlier
            // text keeps its offset.
            later.m_strText = earlier.m_strText + later.m_strText;
            later.m_nSegNum = earlier.m_nSegNum;
            if (r.S == here)
                r.s += earlier.m_strText.GetLength();
            if (r.E == here)
                r.e += earlier.m_strText.GetLength();
            if (r.S == prev)
                r.S = here;
            if (r.E == prev)
                r.E = here;
            if (r.first == prev)
                r.first = here;
            list.RemoveAt(prev);
        }
        prev = here;
    }
}
