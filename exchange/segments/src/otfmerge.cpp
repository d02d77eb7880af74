// Neighbouring tags merged or demoted: runs of empty tags become one, an
// opening tag directly closed becomes an empty tag, and a jump or popup
// target written after its hot text moves into the hot text's tag.
#include "otfbuild.h"

namespace otfbuild {

namespace {

constexpr DWORD MERGED_MASK = 0x43000080;

void MergeInto(CSegment& prev, const CSegment& cur)
{
    // The level of prev is saved before its flags are overwritten and put back after the mask has
    // cut the joined flags down. An opening and closing generic thus become one item such as
    // 40000000, with the closing bit gone.
    const DWORD level = prev.m_dwFlags & SEG_LEVEL;
    prev.m_dwFlags = ((prev.m_dwFlags | cur.m_dwFlags | SEG_STANDALONE) & MERGED_MASK) | level;
    prev.m_strText += cur.m_strText;
}

bool IsOpeningGeneric(DWORD f)
{
    return (f & (SEG_GROUP | SEG_CLOSING)) == SEG_GROUP && IsPairedInline(f);
}

bool IsClosingGeneric(DWORD f)
{
    return (f & (SEG_GROUP | SEG_CLOSING)) == (SEG_GROUP | SEG_CLOSING) && IsPairedInline(f);
}

// Rule 5: a footnote reference inside a hot-text tag that has text becomes
// a pair around it.
void PairFootnoteInGeneric(CItems& list, POSITION prevPos, POSITION curPos)
{
    const POSITION markerPos = After(list, curPos);
    if (markerPos == NULL || (list.GetAt(markerPos).m_dwFlags & (SEG_ANCHOR | SEG_FNPARA)) != (SEG_ANCHOR | SEG_FNPARA))
        return;
    // Searches for the closing that equals the opening in paragraph, tag id and flags apart from
    // SEG_CLOSING. If the list ends first, or no text lies before that closing, nothing is
    // changed.
    const CSegment& prev = list.GetAt(prevPos);
    bool text = false;
    for (POSITION pos = After(list, markerPos); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& c = list.GetNext(pos);
        if (c.m_nPara == prev.m_nPara && c.m_nTagId == prev.m_nTagId
            && (c.m_dwFlags & ~SEG_CLOSING) == (prev.m_dwFlags & ~SEG_CLOSING) && (c.m_dwFlags & SEG_CLOSING)) {
            if (!text)
                return;
            // Both closings go in directly before the generic's own closing, the marker's first.
            // The order becomes reference, marker, text, marker closing, reference closing, so the
            // pairs nest properly.
            for (POSITION p : {markerPos, curPos}) {
                CSegment& s = list.GetAt(p);
                // Without the standalone bit the item is an opening tag, and the copy made below
                // serves as its closing with empty text.
                s.m_dwFlags &= ~(SEG_HIDDEN | SEG_STANDALONE);
                CSegment closing = s;
                closing.m_dwFlags |= SEG_CLOSING;
                closing.m_strText.Empty();
                list.InsertBefore(here, closing);
            }
            return;
        }
        if (IsText(c.m_dwFlags) && !c.m_strText.IsEmpty())
            text = true;
    }
}

// Rule 6; TRUE when current was merged into previous.
bool MoveTargetIntoHotText(CItems& list, POSITION prevPos, POSITION curPos)
{
    // The closing at prevPos raises the depth to 1, and the opening that brings it back to 0
    // belongs to it. The search therefore covers that pair and the pairs nested in it, and goes no
    // further to the left.
    int depth = 0;
    POSITION found = NULL;
    for (POSITION pos = prevPos; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& c = list.GetPrev(pos);
        if (!IsPairedInline(c.m_dwFlags))
            continue;
        if (c.m_dwFlags & SEG_CLOSING) {
            ++depth;
            continue;
        }
        --depth;
        if ((c.m_dwFlags & (SEG_GROUP | SEG_UNDERLINE)) != 0
            && (c.m_strText.Find(u"type=\"jump\"") >= 0 || c.m_strText.Find(u"type=\"popup\"") >= 0
                || c.m_strText.Find(u"type=\"underlined\"") >= 0)) {
            found = here;
            break;
        }
        if (depth <= 0)
            break;
    }
    if (found == NULL)
        return false;
    CSegment& cur = list.GetAt(curPos);
    CUString value;
    // Cuts the attribute out together with the blank before it. In <x id="2" ts="pop1"/> it is
    // found at 9, the value runs from 14 up to the quote at 18, and <x id="2"/> remains.
    const int ts = cur.m_strText.Find(u" ts=\"");
    if (ts >= 0) {
        const int first = ts + 5;
        const int end = cur.m_strText.Find(u"\"", first);
        if (end >= 0) {
            value = cur.m_strText.Mid(first, end - first);
            cur.m_strText = cur.m_strText.Left(ts) + cur.m_strText.Mid(end + 1);
        }
    }
    CSegment& opening = list.GetAt(found);
    // A bare underlined tag has no ts attribute to extend, so it gets one first. The value then
    // goes in before the closing quote, giving ts="title=&quot;POPUP:&quot; pop1". The &quot;
    // entities contain no real quote and do not end the search early.
    if (opening.m_strText == u"<g type=\"underlined\">")
        opening.m_strText = u"<g type=\"underlined\" ts=\"title=&quot;POPUP:&quot;\">";
    const int at = opening.m_strText.Find(u"ts=\"");
    if (at >= 0 && !value.IsEmpty()) {
        const int close = opening.m_strText.Find(u"\"", at + 4);
        if (close >= 0)
            opening.m_strText.Insert(close, CUString(u" ") + value);
    }
    list.GetAt(prevPos).m_strText += cur.m_strText;
    // curPos is invalid from here on. The caller has to fetch the item after prevPos again before
    // using it.
    list.RemoveAt(curPos);
    return true;
}

} // namespace

void MergeNeighbours(CItems& list)
{
    POSITION prevPos = list.GetHeadPosition();
    POSITION curPos = prevPos != NULL ? After(list, prevPos) : NULL;
    // Looks at the pair (prevPos, curPos). After a merge prevPos stays where it is, so one item
    // can take in several neighbours in turn; otherwise both move on by one.
    while (curPos != NULL) {
        CSegment& prev = list.GetAt(prevPos);
        CSegment& cur = list.GetAt(curPos);
        const DWORD p = prev.m_dwFlags;
        const DWORD c = cur.m_dwFlags;
        bool stepBack = false;
        bool removed = true;
        if (IsPlainEmpty(p) && IsPlainEmpty(c) && IsCrossReferenceOnly(cur.m_strText)) {
            MergeInto(prev, cur);
        } else if ((p & 0x01000088) != 0 && IsPlainEmpty(c) && !HasMarkerText(cur.m_strText)) {
            prev.m_strText += cur.m_strText;
        } else if (IsPlainEmpty(p) && !HasMarkerText(prev.m_strText) && (c & 0x01000088) != 0) {
            // The current item is about to be removed, so prev takes over its flags and tag id and
            // lives on as that item. An <x/> before </p> becomes the paragraph end with the text
            // <x id="1"/></p>.
            prev.m_dwFlags = c;
            prev.m_nTagId = cur.m_nTagId;
            prev.m_strText += cur.m_strText;
        } else if (IsOpeningGeneric(p) && IsClosingGeneric(c)) {
            MergeInto(prev, cur);
            // The new empty tag may fit the item before it, which was already compared with the
            // opening, so that pair is looked at again.
            stepBack = true;
        } else if (IsOpeningGeneric(p) && (c & SEG_FOOTNOTE) != 0) {
            PairFootnoteInGeneric(list, prevPos, curPos);
            removed = false;
        } else if ((p & SEG_CLOSING) != 0 && (p & 0x5500) != 0 && IsEmptyTag(c) && (c & (SEG_PAGEBREAK | SEG_MARK80)) == 0
                   && MoveTargetIntoHotText(list, prevPos, curPos)) {
            // The target's item is already gone, so the loop continues without reaching the
            // removal below, and steps back one pair. A step back follows the loss of an item, so
            // the loop comes to an end.
            curPos = After(list, prevPos);
            const POSITION back = Before(list, prevPos);
            if (back != NULL) {
                curPos = prevPos;
                prevPos = back;
            }
            continue;
        } else {
            removed = false;
        }
        if (!removed) {
            prevPos = curPos;
            curPos = After(list, curPos);
            continue;
        }
        list.RemoveAt(curPos);
        curPos = After(list, prevPos);
        if (stepBack) {
            const POSITION back = Before(list, prevPos);
            if (back != NULL) {
                curPos = prevPos;
                prevPos = back;
            }
        }
    }
}

} // namespace otfbuild
