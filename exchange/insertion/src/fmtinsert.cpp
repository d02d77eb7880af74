/*
 * Replaces the items of one translation segment with those of a segment from another list, and
 * tells whether the translation still lacks formatting that the source has. Segments and
 * paragraphs are just runs of neighbouring items with the same number, so the code finds their
 * ends by walking. The insertion puts the new items before the old ones, removes the old ones and
 * then returns tags whose partner lies elsewhere in the paragraph. IsSegFmtRequired judges one
 * source item; the segment and paragraph checks call it for the items that are not text, and the
 * paragraph check also leaves marks in doc.data.
 */
#include "exchange/fmtinsert.h"

#include <vector>

#include "exchange/otfdocument.h"
#include "textcore/segnav.h"

namespace {

typedef CList<CSegment, CSegment&> SegList;

// An item counts as paired when none of these bits is set. The second mask lacks 0x20000000, so an
// item with only that bit can be removed elsewhere in the paragraph but is not kept for putting
// back.
constexpr DWORD kPairedMask = 0x6100022F;
constexpr DWORD kPairedOrHiddenMask = 0x4100022F;
constexpr DWORD kFormatBits = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
constexpr LONG kFmtPaintBits = SD_FMTPAINT | SD_FMTPAINTSEEN;

bool IsPaired(DWORD flags)
{
    return (flags & kPairedMask) == 0;
}

bool IsClosing(DWORD flags)
{
    return (flags & SEG_CLOSING) != 0;
}

// Lets the checks, which only read, work on the CList interface, while the insertion edits through
// CUndoSegList itself.
SegList& Plain(CUndoSegList& list)
{
    return list;
}

// The unbroken run of items with the paragraph number of the item at pos.
void ParagraphAround(SegList& list, POSITION pos, POSITION& first, POSITION& last)
{
    // pos must not be NULL. Both walks start on pos, so a paragraph of one item gives first ==
    // last == pos.
    const LONG para = list.GetAt(pos).m_nPara;
    first = last = pos;
    for (POSITION p = pos; p != NULL && list.GetAt(p).m_nPara == para; list.GetPrev(p))
        first = p;
    for (POSITION p = pos; p != NULL && list.GetAt(p).m_nPara == para; list.GetNext(p))
        last = p;
}

// Removes every item of the paragraph around anchor that lies outside the
// segment and equals the item.
void RemoveEqualElsewhere(CUndoSegList& tran, POSITION anchor, long segment, const CSegment& item)
{
    POSITION first, last;
    ParagraphAround(tran, anchor, first, last);
    // The positions are collected first and removed afterwards, because removing during the walk
    // could take away the item that ends it.
    std::vector<POSITION> doomed;
    for (POSITION p = first; p != NULL;) {
        const POSITION here = p;
        const CSegment& c = tran.GetNext(p);
        if (c.m_nSegNum != segment && c == item)
            doomed.push_back(here);
        if (here == last)
            break;
    }
    for (POSITION p : doomed)
        tran.RemoveAt(p);
}

// newStart must be the first item of the new segment; the search ends at the first item with
// another number.
bool AmongNew(SegList& items, POSITION newStart, long newSegment, const CSegment& item)
{
    for (POSITION p = newStart; p != NULL;) {
        const CSegment& c = items.GetNext(p);
        if (c.m_nSegNum != newSegment)
            break;
        if (c == item)
            return true;
    }
    return false;
}

// Puts a kept tag back beside its partner in the paragraph; a tag without
// one is dropped.
void PutBack(CUndoSegList& tran, POSITION anchor, CSegment kept)
{
    POSITION first, last;
    ParagraphAround(tran, anchor, first, last);
    // A visible tag may pair with a hidden one, so that bit is left out of the comparison along
    // with the closing bit.
    const DWORD ignore = SEG_CLOSING | SEG_HIDDEN;
    auto partner = [&](const CSegment& c) {
        return (c.m_dwFlags & ~ignore) == (kept.m_dwFlags & ~ignore) && IsClosing(c.m_dwFlags) != IsClosing(kept.m_dwFlags)
               && c.m_nTagId == kept.m_nTagId && c.m_nPara == kept.m_nPara;
    };
    // An opening tag goes directly before the last matching closing tag. It takes that tag's
    // segment number, since it now lies in that segment.
    if (!IsClosing(kept.m_dwFlags)) {
        for (POSITION p = last; p != NULL;) {
            const POSITION here = p;
            const CSegment& c = tran.GetPrev(p);
            if (partner(c)) {
                kept.m_nSegNum = c.m_nSegNum;
                tran.InsertBefore(here, kept);
                return;
            }
            if (here == first)
                break;
        }
    } else {
        // A closing tag goes directly after the first matching opening tag. If "</g>" 5 was in
        // segment 2 and "<g>" 5 is in segment 1, the pair ends up side by side in segment 1.
        for (POSITION p = first; p != NULL;) {
            const POSITION here = p;
            const CSegment& c = tran.GetNext(p);
            if (partner(c)) {
                kept.m_nSegNum = c.m_nSegNum;
                tran.InsertAfter(here, kept);
                return;
            }
            if (here == last)
                break;
        }
    }
}

} // namespace

int InsertIntoTranslation(COTFDocument& doc, CList<CSegment, CSegment&>& items, int keepText, long tranSegment,
                          long newSegment, int noAdapt, POSITION& firstText)
{
    CUndoSegList& tran = doc.tran;
    POSITION newStart = items.GetHeadPosition();
    while (newStart != NULL && items.GetAt(newStart).m_nSegNum != newSegment)
        items.GetNext(newStart);
    if (newStart == NULL)
        return FALSE;
    // The old segment must have a visible text item. Both lookups come before the first edit, so a
    // FALSE return leaves the translation unchanged.
    POSITION firstVisible = tran.GetHeadPosition();
    while (firstVisible != NULL
           && !(tran.GetAt(firstVisible).m_nSegNum == tranSegment && IsVisibleText(tran.GetAt(firstVisible).m_dwFlags)))
        tran.GetNext(firstVisible);
    if (firstVisible == NULL)
        return FALSE;
    // Tags may precede the first visible text, so step back to the first item of the segment's
    // run.
    POSITION oldStart = firstVisible;
    for (POSITION p = firstVisible; p != NULL && tran.GetAt(p).m_nSegNum == tranSegment; tran.GetPrev(p))
        oldStart = p;
    CUString oldText;
    if (keepText)
        for (POSITION p = firstVisible; p != NULL && tran.GetAt(p).m_nSegNum == tranSegment;) {
            const CSegment& c = tran.GetNext(p);
            if (IsVisibleText(c.m_dwFlags))
                oldText += c.m_strText;
        }

    bool textPlaced = false;
    POSITION lastInserted = NULL;
    for (POSITION p = newStart; p != NULL;) {
        const CSegment& item = items.GetNext(p);
        if (item.m_nSegNum != newSegment)
            break;
        // Format tags without a number are exempt: they would equal unrelated ones of other
        // segments, and those would be lost.
        if ((item.m_dwFlags & kPairedOrHiddenMask) == 0 && !((item.m_dwFlags & kFormatBits) != 0 && item.m_nTagId == 0))
            RemoveEqualElsewhere(tran, oldStart, tranSegment, item);
        CSegment copy = item;
        // The copy takes the old segment's number but keeps its own paragraph number, so the items
        // must already carry the paragraph number of the translation for the later partner search
        // to work.
        copy.m_nSegNum = tranSegment;
        const bool visible = IsVisibleText(copy.m_dwFlags);
        // The old text replaces the new only if both keepText and noAdapt are set. It goes whole
        // into the first visible item and later ones are emptied: old "x" and "y" with new "S1"
        // and "S2" give "xy" and "".
        if (keepText && noAdapt && visible)
            copy.m_strText = textPlaced ? CUString() : oldText;
        if (!noAdapt && visible)
            doc.ops.AutoMatch(copy.m_strText);
        // Inserting before the unmoved oldStart keeps the new items in order and leaves the old
        // ones as one run behind them.
        lastInserted = tran.InsertBefore(oldStart, copy);
        if (visible && !textPlaced)
            firstText = lastInserted;
        textPlaced = textPlaced || visible;
    }

    // The run from oldStart now holds just the old items. Numbered paired tags that the new items
    // do not bring are copied before their removal.
    std::vector<CSegment> kept;
    for (POSITION p = oldStart; p != NULL && tran.GetAt(p).m_nSegNum == tranSegment;) {
        const POSITION here = p;
        const CSegment& c = tran.GetNext(p);
        if (IsPaired(c.m_dwFlags) && c.m_nTagId != 0 && !AmongNew(items, newStart, newSegment, c))
            kept.push_back(c);
        tran.RemoveAt(here);
    }
    // oldStart is gone by now, so the last new item marks the paragraph. If both halves of a pair
    // were in the old segment, neither finds a partner and both are dropped.
    for (const CSegment& tag : kept)
        PutBack(tran, lastInserted, tag);
    return TRUE;
}

// TRUE when the translation lacks the tag, or has it with no text inside although the source pair
// encloses some.
int IsSegFmtRequired(COTFDocument& doc, POSITION sourceTag, POSITION tranHint, POSITION caret)
{
    SegList& source = Plain(doc.source);
    SegList& tran = Plain(doc.tran);
    const CSegment& s = source.GetAt(sourceTag);
    if (tranHint == NULL) {
        tranHint = tran.GetHeadPosition();
        while (tranHint != NULL && tran.GetAt(tranHint).m_nPara != s.m_nPara)
            tran.GetNext(tranHint);
        if (tranHint == NULL)
            return TRUE;
    }
    auto isPartner = [&](const CSegment& a, const CSegment& b) {
        return (a.m_dwFlags ^ b.m_dwFlags) == SEG_CLOSING && a.m_nTagId == b.m_nTagId;
    };
    bool hasText = false, sameSegment = false;
    // Walk from the tag towards its partner, forwards from an opening tag and backwards from a
    // closing one. Text of the tag's own segment settles the question; text of other segments
    // counts too, but the walk goes on. For unpaired items hasText stays false, so being present
    // is enough.
    if (IsPaired(s.m_dwFlags)) {
        const bool forwards = !IsClosing(s.m_dwFlags);
        POSITION p = sourceTag;
        forwards ? source.GetNext(p) : source.GetPrev(p);
        while (p != NULL) {
            const CSegment& c = forwards ? source.GetNext(p) : source.GetPrev(p);
            if (isPartner(c, s))
                break;
            if (IsVisibleText(c.m_dwFlags)) {
                hasText = true;
                if (c.m_nSegNum == s.m_nSegNum) {
                    sameSegment = true;
                    break;
                }
            }
        }
    }

    // Search outwards from the hint by turns: the hint, the one before, the one after, and so on,
    // so that a near match wins. A side ends where both paragraph and segment differ; the other
    // side then goes on alone.
    POSITION ahead = tranHint, behind = tranHint, found = NULL;
    tran.GetPrev(behind);
    bool forwardTurn = true;
    while (found == NULL && (ahead != NULL || behind != NULL)) {
        POSITION& cursor = (forwardTurn && ahead != NULL) || behind == NULL ? ahead : behind;
        const bool forwards = &cursor == &ahead;
        const POSITION here = cursor;
        const CSegment& c = tran.GetAt(here);
        if (c.m_nPara != s.m_nPara && c.m_nSegNum != s.m_nSegNum) {
            cursor = NULL;
        } else if (c.m_dwFlags == s.m_dwFlags && c.m_nTagId == s.m_nTagId && c.m_strText.Compare(s.m_strText) == 0) {
            found = here;
        } else {
            forwards ? tran.GetNext(cursor) : tran.GetPrev(cursor);
        }
        forwardTurn = !forwards;
    }
    if (found == NULL)
        return TRUE;
    if (!hasText)
        return FALSE;
    const CSegment& f = tran.GetAt(found);
    const bool forwards = !IsClosing(f.m_dwFlags);
    POSITION p = found;
    forwards ? tran.GetNext(p) : tran.GetPrev(p);
    while (p != NULL) {
        const POSITION here = p;
        const CSegment& c = forwards ? tran.GetNext(p) : tran.GetPrev(p);
        if (isPartner(c, f))
            break;
        // If the source has text of the same segment inside the pair, the translation must too. A
        // single character in the item at the caret counts as no text: "y" there still gives TRUE,
        // "yz" gives FALSE.
        if (IsVisibleText(c.m_dwFlags) && (!sameSegment || c.m_nSegNum == s.m_nSegNum)
            && c.m_strText.GetLength() > (here == caret ? 1 : 0))
            return FALSE;
    }
    return TRUE;
}

int IsFmtPaintRequired(COTFDocument& doc, int segment, POSITION caret, POSITION sourceStart, POSITION tranStart)
{
    SegList& source = Plain(doc.source);
    SegList& tran = Plain(doc.tran);
    POSITION tranPos = tranStart;
    for (POSITION p = FindAnySegment(source, sourceStart, segment); p != NULL;) {
        const POSITION here = p;
        const CSegment& item = source.GetNext(p);
        if (item.m_nSegNum != segment)
            break;
        // tranPos moves only on a hit, so a failed lookup keeps the last good position. With found
        // NULL, IsSegFmtRequired starts at the paragraph instead.
        const POSITION found = FindAnySegment(tran, tranPos, segment);
        if (found != NULL)
            tranPos = found;
        if ((item.m_dwFlags & SEG_TEXT) == 0 && IsSegFmtRequired(doc, here, found, caret))
            return TRUE;
    }
    return FALSE;
}

int IsParaFmtPaintRequired(COTFDocument& doc, int segment, POSITION caret)
{
    SegList& source = Plain(doc.source);
    SegList& tran = Plain(doc.tran);
    const POSITION first = FindAnySegment(source, NULL, segment);
    const POSITION firstTran = FindAnySegment(tran, NULL, segment);
    if (first == NULL || firstTran == NULL)
        return FALSE;
    const LONG para = tran.GetAt(firstTran).m_nPara;
    if (source.GetAt(first).m_nPara != para)
        return FALSE;
    POSITION start = first;
    for (POSITION p = first; p != NULL && source.GetAt(p).m_nPara == para; source.GetPrev(p))
        start = p;
    // The result is for the asked segment only, but the loop does not stop at TRUE, because the
    // other segments of the paragraph still have to be marked.
    int result = FALSE;
    POSITION tranPos = NULL;
    for (POSITION p = start; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = source.GetNext(p);
        if (item.m_nPara != para && item.m_nSegNum != segment)
            break;
        const POSITION found = FindAnySegment(tran, tranPos, item.m_nSegNum);
        if (found != NULL)
            tranPos = found;
        if (IsVisibleText(item.m_dwFlags) || !IsSegFmtRequired(doc, here, found, caret))
            continue;
        if (item.m_nSegNum == segment) {
            result = TRUE;
        } else if (item.m_nSegNum >= 0) {
            // Grow the array when the segment has no record yet; otherwise write only if one of
            // the two bits is missing.
            const int n = static_cast<int>(item.m_nSegNum);
            if (n >= doc.data.GetSize()) {
                CSegData record;
                record.m_nFlags = kFmtPaintBits;
                doc.data.SetAtGrow(n, record);
            } else if ((doc.data.ElementAt(n).m_nFlags & kFmtPaintBits) != kFmtPaintBits) {
                doc.data.WriteElementAt(n).m_nFlags |= kFmtPaintBits;
            }
        }
    }
    return result;
}
