// CTranView: format paste. The format the source view marks as pending is
// carried into the translation: a pair of format tags is wrapped around the
// selection, a stand-alone tag or a run of tags goes in at the selection's
// start. The tags move: an equal copy already in the paragraph goes first,
// unless the user clones. Every change is undoable and one undo level.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/cmnsettings.h"
#include "textcore/consistency.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"

#include <deque>
#include <utility>
#include <vector>

namespace {

// Items that never pair: text, structure, hidden and stand-alone items.
constexpr DWORD NOT_PAIRABLE = 0x6100022f;
// Items the tag walk inside a selection passes over.
constexpr DWORD NOT_LISTED = 0x4000022f;
// A stand-alone tag (and none of the structural or hidden bits).
constexpr DWORD STANDALONE_TEST = 0x40160840;

// Text with the hidden bit set does not count, so NearestText and the merging treat it like a tag.
bool IsText(const CSegment& item)
{
    return (item.m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT;
}

bool IsPairable(const CSegment& item)
{
    return (item.m_dwFlags & NOT_PAIRABLE) == 0;
}

bool IsClosing(const CSegment& item)
{
    return (item.m_dwFlags & SEG_CLOSING) != 0;
}

// Paragraph and segment number stay out of the comparison, so a copy that was pasted into another
// segment still counts as equal to its source tag.
bool IsEqualTag(const CSegment& a, const CSegment& b)
{
    return a.m_dwFlags == b.m_dwFlags && a.m_nTagId == b.m_nTagId && a.m_strText == b.m_strText;
}

// The three parts must follow one another: first "ts=", then a quote, then one of the two titles.
// A title that stands before "ts=" is not found.
bool IsMarker(const CSegment& item)
{
    if ((item.m_dwFlags & STANDALONE_TEST) != SEG_STANDALONE)
        return false;
    // The text is copied with its explicit length into a UTF-16 string so that find() can take the
    // u"" literals.
    const std::u16string text(reinterpret_cast<const char16_t*>((const WCHAR*)item.m_strText),
                              (size_t)item.m_strText.GetLength());
    const size_t ts = text.find(u"ts=");
    if (ts == std::u16string::npos)
        return false;
    const size_t quote = text.find(u'"', ts);
    if (quote == std::u16string::npos)
        return false;
    return text.find(u"title=&quot;VARIABLE:&quot;", quote) != std::u16string::npos ||
           text.find(u"title=&quot;CROSS REFERENCE:&quot;", quote) != std::u16string::npos;
}

// The next (bForward) or previous text item from pos, pos itself included
// when bInclusive; NULL when only tags remain.
POSITION NearestText(CUndoSegList& list, POSITION pos, bool bForward, bool bInclusive)
{
    if (!bInclusive && pos != NULL)
        bForward ? list.GetNext(pos) : list.GetPrev(pos);
    while (pos != NULL) {
        // GetNext and GetPrev move pos on while they return the item, so the position to hand back
        // is saved first.
        const POSITION here = pos;
        const CSegment& item = bForward ? list.GetNext(pos) : list.GetPrev(pos);
        if (IsText(item))
            return here;
    }
    return NULL;
}

// Needs a pos that is not NULL. It gives NULL after the last item, which is what ends the loops
// built on it.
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

// The first item of the translation paragraph nPara at or before pos
// (from the head when pos is NULL).
POSITION ParagraphStart(CUndoSegList& list, POSITION pos, LONG nPara)
{
    // Without a starting point the whole list is scanned. The result is NULL when the paragraph
    // has no item at all.
    if (pos == NULL) {
        for (pos = list.GetHeadPosition(); pos != NULL; pos = Next(list, pos))
            if (list.GetAt(pos).m_nPara == nPara)
                return pos;
        return NULL;
    }
    // The item at pos itself is not tested against nPara. A pos in another paragraph can come back
    // unchanged, so callers compare the result's paragraph before they use it.
    for (POSITION prev = Prev(list, pos); prev != NULL && list.GetAt(prev).m_nPara == nPara; prev = Prev(list, prev))
        pos = prev;
    return pos;
}

bool AltOrRightButtonDown()
{
    // GetKeyState gives a negative value while the key is down. VK_MENU is the Alt key.
    return ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MENU) < 0;
}

} // namespace

// The selection as the operation reshapes it: both ends set or both NULL.
struct CTranView::FormatRange {
    POSITION a = NULL, b = NULL;
    // Character offsets into the text of a and b. On a tag that the end was moved to, they are
    // only a nominal edge.
    int ai = 0, bi = 0;
    // An end moved to its segment's edge for a format of whole segments.
    bool aToSegment = false, bToSegment = false;
};

// Shares the whole path of a paste. With bRemove set, the steps that insert tags are skipped, and
// a missing or empty selection does not stop the operation.
void CTranView::RemoveNextFormat()
{
    PasteNextFormat(0, TRUE);
}

// Joins text items that became neighbours when a tag between them was removed or when
// FitFormatRange split them. It walks from the paragraph's first item to its last and keeps sel
// and the caret on the same characters.
void CTranView::MergeParagraphText(LONG nPara, POSITION posFrom, FormatRange& sel)
{
    CUndoSegList& list = GetSegList();
    POSITION pos = ParagraphStart(list, posFrom, nPara);
    POSITION prev = NULL;
    while (pos != NULL && list.GetAt(pos).m_nPara == nPara) {
        const POSITION here = pos;
        list.GetNext(pos);
        const CSegment& item = list.GetAt(here);
        // Items of different segments stay apart, because a merged item can carry only one segment
        // number.
        if (prev != NULL && IsText(item) && IsText(list.GetAt(prev)) &&
            list.GetAt(prev).m_nSegNum == item.m_nSegNum) {
            const CUString before = list.GetAt(prev).m_strText;
            CSegment& merged = list.WriteGetAt(here);
            // The later item takes over the joined text. With "ab" before "cd", an end at offset 1
            // in "cd" becomes 3, while an end at offset 1 in "ab" keeps its offset and only
            // changes its item.
            merged.m_strText = before + merged.m_strText;
            // The selection's ends and the caret follow their text into the
            // merged item.
            for (auto end : {std::make_pair(&sel.a, &sel.ai), std::make_pair(&sel.b, &sel.bi),
                             std::make_pair(&m_posCaret, &m_nCaretOffset)}) {
                if (*end.first == here)
                    *end.second += before.GetLength();
                else if (*end.first == prev)
                    *end.first = here;
            }
            // The earlier item goes only after the ends have left it. The loop's pos is already
            // past both items, so the removal does not disturb the walk.
            list.RemoveAt(prev);
        }
        prev = here;
    }
}

// Splits the selection's items so that it covers whole items; false when
// an end cannot reach a text item (the operation then stops).
bool CTranView::FitFormatRange(FormatRange& sel, bool bPair, bool bRemove, bool& bSplit)
{
    CUndoSegList& list = GetSegList();
    if (sel.a == NULL)
        return true;
    // Formats of this data type have no markup and cover whole segments.
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& src = pDoc->m_SourceSegList;
    if (pDoc->m_strDataType == "FOU") {
        // A source item that is not text and has an empty string, that is, a format without markup
        // of its own.
        auto isBare = [&](POSITION pos) { return !IsText(src.GetAt(pos)) && src.GetAt(pos).m_strText.IsEmpty(); };
        if (isBare(pDoc->m_posFmtPaintStart)) {
            const POSITION first = NearestText(list, FirstInSegment(list, sel.a), true, true);
            // The search for text can run out of the segment when it holds none. The end then
            // stays where it was.
            if (first != NULL && list.GetAt(first).m_nSegNum == list.GetAt(sel.a).m_nSegNum)
                sel.a = first, sel.ai = 0, sel.aToSegment = true;
        }
        if (isBare(pDoc->m_posFmtPaintEnd)) {
            const POSITION last = NearestText(list, LastInSegment(list, sel.b), false, true);
            if (last != NULL && list.GetAt(last).m_nSegNum == list.GetAt(sel.b).m_nSegNum)
                sel.b = last, sel.bi = list.GetAt(last).m_strText.GetLength(), sel.bToSegment = true;
        }
    }
    const int aLen = list.GetAt(sel.a).m_strText.GetLength();
    // The left part becomes a new item in front, and the item at sel.a keeps the rest. For
    // "abcdef" with ai 2 and bi 5 this gives "ab" and "cdef", with ai 0 and bi 3.
    if (sel.ai > 0 && sel.ai < aLen) {
        CSegment before = list.GetAt(sel.a);
        before.m_strText = before.m_strText.Left(sel.ai);
        list.InsertBefore(sel.a, before);
        CSegment& rest = list.WriteGetAt(sel.a);
        rest.m_strText = rest.m_strText.Mid(sel.ai);
        if (sel.b == sel.a)
            sel.bi -= sel.ai;
        sel.ai = 0;
        // Tells PasteGroupFormat that the insertion point now lies between two halves of a text,
        // so the tags must go exactly there.
        bSplit = true;
    } else if (bPair && sel.ai >= aLen && aLen > 0 && Next(list, sel.a) != NULL) {
        // A start behind the last character covers nothing of its item, so it moves to the next
        // text. Otherwise the new opening tag would enclose an item that is not selected.
        const POSITION next = NearestText(list, sel.a, true, false);
        if (next == NULL)
            return false;
        // A selection that lay wholly at the end of this item moves along as an empty one, so that
        // b does not end up before a.
        if (sel.b == sel.a)
            sel.b = next, sel.bi = 0;
        sel.a = next;
        sel.ai = 0;
    }
    // A group is inserted at the start only, so the end needs no fitting.
    if (!bPair)
        return true;
    const int bLen = list.GetAt(sel.b).m_strText.GetLength();
    if (sel.bi == 0) {
        // Both ends are at the same point and there is nothing to wrap. Only a removal can go on
        // from here.
        if (sel.a == sel.b && sel.ai == 0)
            return bRemove;
        if (Prev(list, sel.b) != NULL) {
            // An end before the first character covers nothing of its item, so a paste steps back
            // to the text before it. A removal passes bInclusive and may stay on the item itself.
            const POSITION prev = NearestText(list, sel.b, false, bRemove);
            if (prev == NULL)
                return false;
            sel.b = prev;
            sel.bi = list.GetAt(prev).m_strText.GetLength();
        }
    } else if (sel.bi < bLen) {
        // The part behind the end becomes a new item. With bi 3, "cdef" turns into "cde" and "f",
        // and sel.b stays on "cde".
        CSegment after = list.GetAt(sel.b);
        after.m_strText = after.m_strText.Mid(sel.bi);
        list.InsertAfter(sel.b, after);
        CSegment& kept = list.WriteGetAt(sel.b);
        kept.m_strText = kept.m_strText.Left(sel.bi);
        sel.bi = kept.m_strText.GetLength();
    }
    return true;
}

// Widens one end of the selection over the translation's copy of the
// source group around inner (the innermost content's first or last item):
// from the item beside the end, copies of the run's own tags on that side
// are passed over, then the group there is compared with the source group
// item by item from the end's side, and the end moves over every match.
void CTranView::WidenOverCopiedGroup(FormatRange& sel, POSITION inner, bool bForward)
{
    CUndoSegList& list = GetSegList();
    CUndoSegList& src = GetSubstDoc()->m_SourceSegList;
    POSITION srcFirst = NULL, srcLast = NULL;
    // Without a group at inner in the source there is nothing to compare, and the selection stays
    // as it is.
    if (!FindSingleGroup(src, inner, srcFirst, srcLast, 0, 0))
        return;
    // The run's tags outside inner on this side.
    std::vector<CSegment> outer;
    // Walks from the run's edge towards inner. These tags may stand in the translation between the
    // selection and the copied group, so they have to be recognised and skipped.
    for (POSITION pos = bForward ? GetSubstDoc()->m_posFmtPaintEnd : GetSubstDoc()->m_posFmtPaintStart;
         pos != NULL && pos != inner; pos = bForward ? Prev(src, pos) : Next(src, pos))
        outer.push_back(src.GetAt(pos));
    POSITION& end = bForward ? sel.b : sel.a;
    POSITION pos = bForward ? Next(list, end) : Prev(list, end);
    auto isOuterCopy = [&](const CSegment& item) {
        for (const CSegment& tag : outer)
            if (IsEqualTag(item, tag))
                return true;
        return false;
    };
    while (pos != NULL && isOuterCopy(list.GetAt(pos)))
        pos = bForward ? Next(list, pos) : Prev(list, pos);
    POSITION tranFirst = NULL, tranLast = NULL;
    // Reaching the end of the list, or an item that belongs to no group, leaves the end unmoved.
    // The outer copies passed over do not count as a widening.
    if (pos == NULL || !FindSingleGroup(list, pos, tranFirst, tranLast, 0, 0))
        return;
    POSITION s = bForward ? srcFirst : srcLast;
    POSITION t = bForward ? tranFirst : tranLast;
    // The end advances with each match, so a partly equal group is taken in up to its first
    // difference. If two of three items match, the end stands on the second.
    while (s != NULL && t != NULL && IsEqualTag(src.GetAt(s), list.GetAt(t))) {
        end = t;
        if (bForward)
            sel.bi = list.GetAt(t).m_strText.GetLength();
        else
            sel.ai = 0;
        // The comparison ends at the edge of whichever group is shorter, so it does not run on
        // into items behind it.
        if (s == (bForward ? srcLast : srcFirst) || t == (bForward ? tranLast : tranFirst))
            break;
        s = bForward ? Next(src, s) : Prev(src, s);
        t = bForward ? Next(list, t) : Prev(list, t);
    }
}

// Works from the outermost pair of the source run inwards. For each pair it removes the old copy,
// sorts out tags that cross the selection, inserts the new tags directly against the selection and
// merges the text. Because sel stays inside the inserted tags, the next pair lands within the
// previous one and the nesting of the source is kept.
void CTranView::PastePairFormat(FormatRange& sel, bool bClone, bool bRemove)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    CUndoSegList& src = pDoc->m_SourceSegList;
    POSITION A = pDoc->m_posFmtPaintStart, B = pDoc->m_posFmtPaintEnd;
    if (sel.a != NULL) {
        // The translation may already hold a copy of the source group the
        // format encloses: the new pair goes around that copy too.
        POSITION x = A, y = B;
        // Peels off the matching pairs from both sides. In <b><i>text</i></b> two rounds bring x
        // and y to the text, where they meet and the loop ends.
        while (x != NULL && y != NULL && x != y && IsPairable(src.GetAt(x)) && IsPairable(src.GetAt(y)) &&
               src.GetAt(x).m_nTagId == src.GetAt(y).m_nTagId) {
            x = Next(src, x);
            y = Prev(src, y);
        }
        // Widening makes sense only when the end is at the edge of its item. An end inside a text
        // has no group beside it.
        if (x != NULL && sel.ai == 0)
            WidenOverCopiedGroup(sel, x, false);
        if (y != NULL && !bRemove && sel.bi >= list.GetAt(sel.b).m_strText.GetLength())
            WidenOverCopiedGroup(sel, y, true);
    }
    while (A != NULL && B != NULL && A != B && IsPairable(src.GetAt(A)) && IsPairable(src.GetAt(B)) &&
           src.GetAt(A).m_nTagId == src.GetAt(B).m_nTagId) {
        const CSegment opener = src.GetAt(A), closer = src.GetAt(B);
        // A paste looks for old copies in the selection's paragraph. A removal uses the paragraph
        // of the source tag, so it works without a selection, and then paraFrom is NULL and the
        // search starts at the head.
        const LONG nPara = !bRemove && sel.a != NULL ? list.GetAt(sel.a).m_nPara : opener.m_nPara;
        const POSITION paraFrom = !bRemove && sel.a != NULL ? sel.a : NULL;

        // The format moves: its old copy in the paragraph goes first.
        for (bool removed = !bClone; removed;) {
            // One scan removes at most one copy, so scanning repeats until a pass finds nothing.
            // Several copies in the paragraph all go.
            removed = false;
            POSITION cand = NULL, match = NULL;
            int depth = 0;
            for (POSITION pos = ParagraphStart(list, paraFrom, nPara);
                 pos != NULL && list.GetAt(pos).m_nPara == nPara && match == NULL; pos = Next(list, pos)) {
                const CSegment& item = list.GetAt(pos);
                if (!IsPairable(item))
                    continue;
                if (!IsClosing(item)) {
                    // A further equal opening tag replaces the candidate and restarts the count,
                    // so of two nested equal pairs the inner one is found first.
                    if (IsEqualTag(item, opener)) {
                        cand = pos;
                        depth = 0;
                    }
                    // Counts the candidate itself and each tag opened after it. For <b><i></i></b>
                    // the depth runs 1, 2, 1, 0, and the 0 falls on the closing tag that belongs
                    // to <b>.
                    if (cand != NULL)
                        depth++;
                } else if (cand != NULL && --depth == 0 && IsEqualTag(item, closer)) {
                    match = pos;
                }
            }
            // A candidate without a matching closing tag is removed as well, and the next scan
            // then starts without it.
            for (POSITION gone : {cand, match}) {
                if (gone == NULL)
                    continue;
                // The ends leave the tag before it is removed, because its position is not usable
                // afterwards. The start moves forward and the end moves back, both towards the
                // inside.
                if (sel.a == gone)
                    sel.a = Next(list, gone), sel.ai = 0;
                if (sel.b == gone)
                    sel.b = Prev(list, gone), sel.bi = sel.b != NULL ? list.GetAt(sel.b).m_strText.GetLength() : 0;
                list.RemoveAt(gone);
                removed = true;
            }
        }

        if (!bRemove && sel.a != NULL) {
            // Tags open across a selection boundary go outside the new pair.
            // The walk covers the selection; an end moved to its segment's
            // edge also takes the tags that stand beyond it: the item beside
            // it and the closing tags before it or the opening ones after.
            std::vector<POSITION> walk;
            if (sel.aToSegment) {
                POSITION pos = Prev(list, sel.a);
                if (pos != NULL) {
                    walk.push_back(pos);
                    // Each tag is put in at the front of walk, because the items are found in
                    // reverse and the sorting below depends on list order.
                    for (pos = Prev(list, pos); pos != NULL && !IsText(list.GetAt(pos)) && IsClosing(list.GetAt(pos));
                         pos = Prev(list, pos))
                        walk.insert(walk.begin(), pos);
                }
            }
            for (POSITION pos = sel.a; pos != NULL; pos = Next(list, pos)) {
                walk.push_back(pos);
                if (pos == sel.b)
                    break;
            }
            if (sel.bToSegment) {
                POSITION pos = Next(list, sel.b);
                if (pos != NULL) {
                    walk.push_back(pos);
                    for (pos = Next(list, pos); pos != NULL && !IsText(list.GetAt(pos)) && !IsClosing(list.GetAt(pos));
                         pos = Next(list, pos))
                        walk.push_back(pos);
                }
            }
            std::deque<POSITION> openers, closers;
            for (POSITION pos : walk) {
                const CSegment& item = list.GetAt(pos);
                if ((item.m_dwFlags & NOT_LISTED) == 0) {
                    if (!IsClosing(item))
                        openers.push_back(pos);
                    else if (!openers.empty())
                        openers.pop_front();
                    else
                        closers.push_back(pos);
                }
            }
            // The text is left out, since an opening and a closing tag differ there. Flags apart
            // from the closing bit and the tag id must agree.
            auto samePair = [&](const CSegment& x, const CSegment& y) {
                return (x.m_dwFlags & ~SEG_CLOSING) == (y.m_dwFlags & ~SEG_CLOSING) && x.m_nTagId == y.m_nTagId;
            };
            // When the missing closing tag stands directly behind the end, the selection takes it
            // in and the inner pair stays whole. With <b>x selected and </b> next to it, the new
            // pair goes around <b>x</b>.
            for (POSITION next = Next(list, sel.b); next != NULL && !openers.empty(); next = Next(list, sel.b)) {
                const CSegment& item = list.GetAt(next);
                if ((item.m_dwFlags & NOT_LISTED) || !IsClosing(item) || item.m_strText.IsEmpty() ||
                    !samePair(item, list.GetAt(openers.front())))
                    break;
                sel.b = next;
                sel.bi = 0;
                openers.pop_front();
            }
            // The same at the start, for closing tags whose opening tag stands directly before the
            // selection.
            for (POSITION prev = Prev(list, sel.a); prev != NULL && !closers.empty(); prev = Prev(list, sel.a)) {
                const CSegment& item = list.GetAt(prev);
                if ((item.m_dwFlags & NOT_LISTED) || IsClosing(item) || item.m_strText.IsEmpty() ||
                    !samePair(item, list.GetAt(closers.back())))
                    break;
                sel.a = prev;
                sel.ai = 0;
                closers.pop_back();
            }
            // Read after both ends have settled, so the tags get the segment of the item they end
            // up beside.
            const LONG aSeg = list.GetAt(sel.a).m_nSegNum, bSeg = list.GetAt(sel.b).m_nSegNum;
            // What is left cannot be kept whole, so it is put in again beyond the end. With <b>y
            // selected in <b>y z</b>, the y gets the new pair and a copy of <b> follows in front
            // of z.
            for (POSITION pos : openers) {
                CSegment copy = list.GetAt(pos);
                copy.m_nSegNum = bSeg;
                list.InsertAfter(sel.b, copy);
            }
            for (auto it = closers.rbegin(); it != closers.rend(); ++it) {
                CSegment copy = list.GetAt(*it);
                copy.m_nSegNum = aSeg;
                list.InsertBefore(sel.a, copy);
            }
            CSegment open = opener, close = closer;
            open.m_nSegNum = aSeg;
            open.m_nPara = list.GetAt(sel.a).m_nPara;
            close.m_nSegNum = bSeg;
            close.m_nPara = list.GetAt(sel.b).m_nPara;
            // Inserted after the copies above, so the new tags come to stand between the copies
            // and the selection.
            list.InsertBefore(sel.a, open);
            list.InsertAfter(sel.b, close);
            // The originals go last because the copies were read from them.
            for (POSITION pos : openers)
                list.RemoveAt(pos);
            for (POSITION pos : closers)
                list.RemoveAt(pos);
        }
        // Runs after each pair, since the removals can leave texts side by side. It also updates
        // sel, which the next pair is wrapped around.
        MergeParagraphText(nPara, sel.a, sel);
        src.GetNext(A);
        src.GetPrev(B);
    }
}

// Takes out equal tags one by one, without looking for pairs, and then inserts the run at the
// selection's start. The end of the selection plays no part in where the tags go.
void CTranView::PasteGroupFormat(FormatRange& sel, bool bClone, bool bRemove, bool bSplit)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    CUndoSegList& src = pDoc->m_SourceSegList;
    const LONG nPara = src.GetAt(pDoc->m_posFmtPaintStart).m_nPara;
    POSITION first = pDoc->m_posFmtPaintStart, last = pDoc->m_posFmtPaintEnd;
    // Extends the marked run to the whole group it belongs to. If no group is found, the marked
    // ends remain.
    if (pDoc->m_bMoveGroupXBars) {
        POSITION f = NULL, l = NULL;
        if (FindSingleGroup(src, first, f, l, 0, 0) && f != NULL && l != NULL)
            first = f, last = l;
    }
    for (POSITION pos = first; pos != NULL; pos = Next(src, pos)) {
        // The first marker in the run stands for all of it, so only that one tag is removed and
        // inserted.
        if (IsMarker(src.GetAt(pos))) {
            first = last = pos;
            break;
        }
        if (pos == last)
            break;
    }
    std::vector<CSegment> run;
    for (POSITION pos = first; pos != NULL; pos = Next(src, pos)) {
        run.push_back(src.GetAt(pos));
        if (pos == last)
            break;
    }

    if (!bClone) {
        // The run's paragraph comes from the source. If the selection lies in another one, the
        // search is repeated from the head of the list.
        POSITION pos = ParagraphStart(list, sel.a, nPara);
        if (pos != NULL && list.GetAt(pos).m_nPara != nPara)
            pos = ParagraphStart(list, NULL, nPara);
        while (pos != NULL && list.GetAt(pos).m_nPara == nPara) {
            const POSITION here = pos;
            list.GetNext(pos);
            const CSegment& item = list.GetAt(here);
            bool equal = false;
            for (const CSegment& tag : run)
                equal = equal || (!IsText(tag) && IsEqualTag(item, tag));
            if (!equal || IsText(item))
                continue;
            // Both ends move on to the following item, which is NULL when the tag was the last in
            // the list. Insertion is skipped once the start is NULL.
            if (sel.a == here)
                sel.a = pos, sel.ai = 0;
            if (sel.b == here)
                sel.b = pos, sel.bi = 0;
            list.RemoveAt(here);
        }
    }

    if (!bRemove && sel.a != NULL) {
        const LONG aSeg = list.GetAt(sel.a).m_nSegNum;
        const int aLen = list.GetAt(sel.a).m_strText.GetLength();
        // As long as this is NULL, the run goes in before sel.a. Otherwise it goes in behind the
        // item given here.
        POSITION after = NULL;
        const POSITION srcBefore = Prev(src, first);
        if (!bSplit && (sel.ai == 0 || sel.ai >= aLen) && srcBefore != NULL && !IsText(src.GetAt(srcBefore))) {
            // Beside the copy of the source tag that stands before the run.
            const CSegment& before = src.GetAt(srcBefore);
            // Only the tags directly behind the start are looked at, and the next text ends the
            // search. This keeps the order of the source where its preceding tag has already been
            // pasted.
            for (POSITION pos = Next(list, sel.a); pos != NULL && !IsText(list.GetAt(pos)); pos = Next(list, pos))
                if (IsEqualTag(list.GetAt(pos), before) && list.GetAt(pos).m_nPara == before.m_nPara) {
                    after = pos;
                    break;
                }
        }
        // A start at the end of its text puts the run behind that item. An offset inside a text no
        // longer occurs here, since FitFormatRange has split it and set ai to 0.
        if (after == NULL && sel.ai >= aLen)
            after = sel.a;
        for (const CSegment& tag : run) {
            CSegment copy = tag;
            copy.m_nSegNum = aSeg;
            // Both branches keep the order of the run: after advances to each new tag, while sel.a
            // stays fixed and each tag lands right before it.
            if (after != NULL)
                after = list.InsertAfter(after, copy);
            else
                list.InsertBefore(sel.a, copy);
        }
    }
    MergeParagraphText(nPara, sel.a, sel);
}

// Brings the format flags of the segments nFrom to nTo in line with what IsFmtPaintRequired
// reports. Numbers below 1 are skipped.
void CTranView::RefreshPastedSegments(long nFrom, long nTo)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    for (long nSeg = std::max(1L, nFrom); nSeg <= nTo; nSeg++) {
        const bool required = pDoc->IsFmtPaintRequired(nSeg, NULL, NULL, NULL) != 0;
        // A segment beyond the array gets a fresh entry, and SetAtGrow enlarges the array for it.
        if (nSeg > pDoc->m_SegDataArr.GetUpperBound()) {
            CSegData data;
            data.m_nFlags = required ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0;
            pDoc->m_SegDataArr.SetAtGrow((int)nSeg, data);
            continue;
        }
        const LONG flags = pDoc->m_SegDataArr.ElementAt((int)nSeg).m_nFlags;
        const LONG both = SD_FMTPAINT | SD_FMTPAINTSEEN;
        // The entry is opened for writing only when a flag differs. A required segment needs both
        // flags, while one that is no longer required loses SD_FMTPAINT and keeps SD_FMTPAINTSEEN.
        if ((!required && (flags & SD_FMTPAINT)) || (required && (flags & both) != both)) {
            CSegData& data = pDoc->m_SegDataArr.WriteElementAt((int)nSeg);
            data.m_nFlags &= ~SD_FMTPAINT;
            if (required)
                data.m_nFlags |= both;
        }
    }
}

// Checks the selection and the pending format, fits the ends to whole items and hands over to the
// pair or the group routine. Caret, segment flags and views follow after that, once the list is
// settled.
void CTranView::PasteNextFormat(int bCloneArg, int bRemove)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    // The setting has to allow cloning. Neither the argument nor a held key is enough by itself.
    const bool clone = GetCmnSettingsInt("AllowFormatClone", 0) != 0 && (bCloneArg || AltOrRightButtonDown());
    if (!CanEditSelection()) {
        ClearSelection(0);
        OnSetCaret(FALSE);
        ::MessageBeep(0);
        return;
    }
    CUndoSegList& list = GetSegList();
    CUndoSegList& src = pDoc->m_SourceSegList;
    FormatRange sel;
    if (m_posSelStart != NULL && m_posSelEnd != NULL) {
        sel.a = m_posSelStart, sel.b = m_posSelEnd;
        sel.ai = m_nSelStart, sel.bi = m_nSelEnd;
        // Puts the ends in list order on local copies. The routines below rely on a not standing
        // behind b.
        NormalizeSelection(sel.a, sel.b, sel.ai, sel.bi);
    }
    SetCodePage();
    if (sel.a == NULL || sel.b == NULL) {
        ClearSelection(0);
        // A removal goes on with both ends NULL, which the routines below read as no selection.
        sel = FormatRange();
        if (!bRemove)
            return;
    }
    if (pDoc->m_posFmtPaintStart == NULL || pDoc->m_posFmtPaintEnd == NULL) {
        ClearSelection(0);
        return;
    }
    // A group has no text between its tags: it goes in at a point.
    bool group = true;
    for (POSITION pos = pDoc->m_posFmtPaintStart; pos != NULL; pos = Next(src, pos)) {
        group = group && !IsText(src.GetAt(pos));
        if (pos == pDoc->m_posFmtPaintEnd)
            break;
    }
    // A pair needs text to enclose, so an empty selection ends a paste here. A group passes,
    // because a point is all it needs.
    if (!group && sel.a != NULL && sel.a == sel.b && sel.bi <= sel.ai) {
        ClearSelection(0);
        if (!bRemove)
            return;
        sel = FormatRange();
    }
    bool split = false;
    if (!FitFormatRange(sel, !group, bRemove != 0, split)) {
        ClearSelection(0);
        OnSetCaret(FALSE);
        return;
    }
    if (group)
        PasteGroupFormat(sel, clone, bRemove != 0, split);
    else
        PastePairFormat(sel, clone, bRemove != 0);
    // The caret is placed only on a text item. If the end was moved onto a tag, the caret keeps
    // its place.
    if (sel.b != NULL && IsText(list.GetAt(sel.b))) {
        m_posCaret = sel.b;
        m_nCaretOffset = sel.bi;
    }
    if (!bRemove && sel.a != NULL && sel.b != NULL) {
        // The range spans the segments of the selection and of the source run, since moving a
        // format can change the state of both.
        const long nFirst = std::min<long>(list.GetAt(sel.a).m_nSegNum, src.GetAt(pDoc->m_posFmtPaintStart).m_nSegNum);
        const long nLast = std::max<long>(list.GetAt(sel.b).m_nSegNum, src.GetAt(pDoc->m_posFmtPaintEnd).m_nSegNum);
        RefreshPastedSegments(nFirst, nLast);
    }
    pDoc->UpdateAllViews(NULL, 0, NULL);
    pDoc->SetModifiedFlag(TRUE);
    ClearSelection(0);
    OnSetCaret(FALSE);
    ConsistencyCheck(list);
    // Comes last, so that changes made by the consistency check would fall into the same undo
    // level.
    pDoc->MarkUndoLevel();
}

// Needs a pending format, as the start of the run is read without a test. It refuses when the
// caret's paragraph is not the one the format comes from.
BOOL CTranView::PrepareFormatPaste()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || m_posCaret == NULL ||
        pDoc->m_SourceSegList.GetAt(pDoc->m_posFmtPaintStart).m_nPara != GetSegList().GetAt(m_posCaret).m_nPara ||
        !CanEditCurrent()) {
        ::MessageBeep(0);
        return FALSE;
    }
    if (m_posSelStart == NULL || m_posSelEnd == NULL) {
        // Without a selection the caret becomes an empty one. That is enough for a group, while
        // PasteNextFormat turns it down for a pair.
        m_posSelStart = m_posSelEnd = m_posCaret;
        m_nSelStart = m_nSelEnd = m_nCaretOffset;
    }
    InvertSelection(FALSE);
    return TRUE;
}

BOOL CTranView::HasPendingFormat()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL && pDoc->m_posFmtPaintStart != NULL && pDoc->m_posFmtPaintEnd != NULL;
}
