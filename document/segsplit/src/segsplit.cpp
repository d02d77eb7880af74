// Splitting and joining segments of a segment list.
#include "document/segsplit.h"

#include "textcore/consistency.h"
#include "textcore/segnav.h"

#include <vector>

namespace {

// Splits one segment of a list in two and joins a run of segments into one, editing the items in
// place and then renumbering what follows. A split hides the blanks, bullets and list numbers at
// the cut instead of deleting them, and a join shows them again at the joints, so the text comes
// back as it was. SplitSegmentBehind looks for the last visible text of a segment and leaves the
// cut to SplitSegmentAt. Positions and segment numbers tie the steps together, so the numbers
// change last, when the items are in place.
bool IsText(const CSegment& item)
{
    return (item.m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT;
}

// Paired inline formatting tags: not structural, not a footnote paragraph,
// not a string tag.
bool IsPairedTag(DWORD flags)
{
    return (flags & 0x6100022F) == 0 && !(flags & SEG_FNPARA) && !(flags & SEG_SUBFLOW);
}

// Characters left at the end of the first part as a hidden item.
bool IsTrailingBlank(WCHAR ch)
{
    return ch == 0x20 || ch == 0x09 || ch == 0xB7 || ch == 0x2022 || ch == 0xA0 || ch == 0x2028;
}

bool IsSpaceOrTab(WCHAR ch)
{
    return ch == 0x20 || ch == 0x09 || ch == 0xA0;
}

bool IsDigit(WCHAR ch)
{
    return ch >= '0' && ch <= '9';
}

// How many leading characters of a second part are a list number, a bullet
// or blanks that belong to the earlier segment; inNumber tells that the
// scan stopped inside a number.
int ListPrefixLength(const CUString& text, bool& inNumber, bool& acceptable)
{
    // For "2. Next item" the digit and the dot take i to 2, the blank takes it to 3, and "N" ends
    // the scan: the prefix is "2. ".
    const int n = text.GetLength();
    bool digits = false, dot = false;
    inNumber = false;
    acceptable = true;
    int i = 0;
    while (i < n) {
        const WCHAR ch = text[i];
        if (!digits && !inNumber) {
            inNumber = IsDigit(ch);
            if (inNumber)
                digits = true;
        }
        if (inNumber) {
            if (IsDigit(ch)) {
                if (dot) {
                    acceptable = false;
                    break;
                }
                i++;
                continue;
            }
            if (ch == '.') {
                dot = true;
                i++;
                inNumber = false;
                // A dot with a digit behind it is a decimal point: "1.23 Text" is not acceptable
                // and stays visible as a whole.
                if (i < n - 1 && !IsSpaceOrTab(text[i]))
                    acceptable = false;
                continue;
            }
            // A number that ends without a dot, as in "12 apples", is ordinary text. inNumber
            // stays true, which also keeps the caller from hiding it.
            acceptable = false;
        }
        if (IsSpaceOrTab(ch) || ch == 0x2028) {
            i++;
        } else if (ch == 0xB7 || ch == 0x2022) {
            // A bullet counts as a complete list mark, so a digit behind it is text: "• 5 pears"
            // gives a prefix of 2 and keeps the 5 visible.
            digits = dot = true;
            i++;
        } else {
            break;
        }
    }
    if (digits && !dot)
        acceptable = false;
    return i;
}

} // namespace

// Returns where the new segment begins, or its first visible text when a hidden item leads it. An
// offset beyond the text is cut down to its length; a null position or a negative offset returns
// NULL and leaves the list alone.
POSITION SplitSegmentAt(CUndoSegList& list, POSITION pos, int nOffset)
{
    if (pos == NULL || nOffset < 0)
        return NULL;
    const LONG nSeg = list.GetAt(pos).m_nSegNum;
    CSegment second;
    {
        CSegment& first = list.WriteGetAt(pos);
        if (nOffset > first.m_strText.GetLength())
            nOffset = first.m_strText.GetLength();
        // The whole item is copied so that the second part keeps its flags and paragraph. Its text
        // must be taken before the first part is shortened.
        second = first;
        second.m_strText = first.m_strText.Mid(nOffset);
        first.m_strText = first.m_strText.Left(nOffset);
    }

    // Blanks at the end of the first part stay hidden in the old segment.
    POSITION insertAt = pos;
    {
        const CUString text = list.GetAt(pos).m_strText;
        // For "First sentence.  " with 17 characters, j stops at 15 and the two blanks become a
        // hidden item of their own.
        int j = text.GetLength();
        while (j > 0 && IsTrailingBlank(text[j - 1]))
            j--;
        if (j > 0 && j < text.GetLength()) {
            CSegment blanks = list.GetAt(pos);
            blanks.m_dwFlags |= SEG_HIDDEN;
            blanks.m_strText = text.Mid(j);
            list.WriteGetAt(pos).m_strText = text.Left(j);
            // The second part must go behind the hidden blanks, or the join would put them in the
            // wrong place.
            insertAt = list.InsertAfter(pos, blanks);
        } else if (j == 0 && !text.IsEmpty()) {
            list.WriteGetAt(pos).m_dwFlags |= SEG_HIDDEN;
        }
    }

    POSITION newStart = NULL;
    POSITION result = NULL;
    if (second.m_strText.IsEmpty()) {
        // Split at the end of an item: the segment's next text item, if
        // any, begins the new segment.
        POSITION walk = insertAt;
        list.GetNext(walk);
        while (walk != NULL && list.GetAt(walk).m_nSegNum == nSeg && !IsText(list.GetAt(walk)))
            list.GetNext(walk);
        // The walk may have run into the next segment, which has its own number and cannot start
        // the new one. Tags passed on the way stay in the old segment.
        if (walk != NULL && list.GetAt(walk).m_nSegNum == nSeg)
            newStart = walk;
    }
    if (newStart == NULL) {
        // An empty second part gives i = 0 and n = 0, passes both branches and is inserted as it
        // is: "Whole." cut at 6 gets an empty segment behind it.
        bool inNumber = false, acceptable = true;
        const int i = ListPrefixLength(second.m_strText, inNumber, acceptable);
        const int n = second.m_strText.GetLength();
        // With "2. Next item", i is 3 and n is 12: "2. " stays hidden under the old number and
        // "Next item" opens the new segment.
        if (!inNumber && acceptable && i > 0 && i < n) {
            CSegment prefix = second;
            prefix.m_dwFlags |= SEG_HIDDEN;
            prefix.m_strText = second.m_strText.Left(i);
            second.m_strText = second.m_strText.Mid(i);
            insertAt = list.InsertAfter(insertAt, prefix);
        } else if (!inNumber && i == n && n > 0) {
            // Only blanks, bullets and numbers: hidden, unless the new
            // segment would then have no visible item.
            second.m_dwFlags |= SEG_HIDDEN;
            POSITION walk = insertAt;
            list.GetNext(walk);
            while (walk != NULL && !IsText(list.GetAt(walk)))
                list.GetNext(walk);
            // If the next visible text belongs to another segment, this item has to show. If it is
            // in the same segment, that text is returned to the caller, while the hidden item
            // still starts the new segment.
            if (walk != NULL && list.GetAt(walk).m_nSegNum != nSeg)
                second.m_dwFlags &= ~SEG_HIDDEN;
            else if (walk != NULL)
                result = walk;
        }
        newStart = list.InsertAfter(insertAt, second);
    }
    // The inserted items still carry nSeg; from newStart on, the numbers move up by one, so a
    // segment 2 behind the cut becomes 3.
    list.RenumberSegments(newStart, nSeg + 1);
    ConsistencyCheck(list);
    return result != NULL ? result : newStart;
}

POSITION SplitSegmentBehind(CUndoSegList& list, long nSeg)
{
    POSITION pos = FindSegment(list, NULL, nSeg);
    // The number is compared because the position found counts only if it really belongs to nSeg.
    if (pos == NULL || list.GetAt(pos).m_nSegNum != nSeg)
        return NULL;
    POSITION lastText = NULL, lastItem = pos;
    for (POSITION walk = pos; walk != NULL && list.GetAt(walk).m_nSegNum == nSeg;) {
        // GetNext moves walk on while returning the item it stood at, so the position is saved
        // first.
        lastItem = walk;
        if (IsText(list.GetNext(walk)))
            lastText = lastItem;
    }
    if (lastText != NULL)
        return SplitSegmentAt(list, lastText, list.GetAt(lastText).m_strText.GetLength());
    // A segment without text gets an empty text item as its new neighbour,
    // so that every later segment still moves up by one.
    CSegment empty;
    empty.m_nPara = list.GetAt(lastItem).m_nPara;
    empty.m_dwFlags = SEG_TEXT;
    empty.m_nSegNum = nSeg;
    const POSITION added = list.InsertAfter(lastItem, empty);
    list.RenumberSegments(added, nSeg + 1);
    return added;
}

// Joins segments nFirst to nLast under the number nFirst; FALSE means nFirst was not found and
// nothing changed. The order matters: hidden text must show before equal items merge, and the old
// numbers must last until the joints are found.
BOOL JoinSegmentRange(CUndoSegList& list, long nFirst, long nLast, POSITION posHint, BOOL bAddSpace,
                      POSITION* pFirstText)
{
    const POSITION first = FindSegment(list, posHint, nFirst);
    if (first == NULL || list.GetAt(first).m_nSegNum != nFirst)
        return FALSE;
    // Tests the upper bound alone, since the walks start at the first item or, for the tag pass,
    // shortly before it.
    auto inRange = [&](POSITION p) { return p != NULL && list.GetAt(p).m_nSegNum <= nLast; };

    POSITION firstText = NULL, lastText = NULL;
    for (POSITION p = first; inRange(p); list.GetNext(p))
        if (IsText(list.GetAt(p))) {
            if (firstText == NULL)
                firstText = p;
            lastText = p;
        }

    // The joints: hidden blanks and list numbers on both sides show again.
    auto reveal = [&](POSITION p) {
        const DWORD flags = list.GetAt(p).m_dwFlags;
        // The stand-alone case compares the whole flag word, so a tag with further flags is left
        // to the later pass.
        if ((flags & (SEG_TEXT | SEG_HIDDEN)) == (SEG_TEXT | SEG_HIDDEN) || flags == (SEG_STANDALONE | SEG_HIDDEN)) {
            list.WriteGetAt(p).m_dwFlags &= ~SEG_HIDDEN;
            return true;
        }
        return false;
    };
    // Walks away from a joint, showing hidden text until it meets text that was visible already.
    // The result is the text nearest to the joint, where a space may have to go.
    auto side = [&](POSITION p, bool forward) {
        POSITION found = NULL;
        while (p != NULL) {
            const POSITION here = p;
            const bool text = IsText(list.GetAt(here));
            if (reveal(here)) {
                if (found == NULL)
                    found = here;
            } else if (text) {
                return found != NULL ? found : here;
            }
            if (forward)
                list.GetNext(p);
            else
                list.GetPrev(p);
        }
        return found;
    };
    LONG previous = nFirst;
    for (POSITION p = first; inRange(p); list.GetNext(p)) {
        const LONG seg = list.GetAt(p).m_nSegNum;
        // A joint is where the segment number changes, so p has an item in front of it here.
        if (seg == previous)
            continue;
        previous = seg;
        POSITION before = p;
        list.GetPrev(before);
        const POSITION left = side(before, false);
        const POSITION right = side(p, true);
        if (bAddSpace && left != NULL && right != NULL) {
            const CUString& l = list.GetAt(left).m_strText;
            const CUString& r = list.GetAt(right).m_strText;
            // One blank on either side is enough. An empty side counts as having none, so "" and
            // "Whole." join to " Whole.".
            if ((l.IsEmpty() || l[l.GetLength() - 1] != 0x20) && (r.IsEmpty() || r[0] != 0x20))
                list.WriteGetAt(left).m_strText += (WCHAR)0x20;
        }
    }

    // Hidden stand-alone tags between the texts show again.
    if (firstText != NULL)
        for (POSITION p = firstText; p != NULL; list.GetNext(p)) {
            if ((list.GetAt(p).m_dwFlags & (SEG_STANDALONE | SEG_HIDDEN)) == (SEG_STANDALONE | SEG_HIDDEN))
                list.WriteGetAt(p).m_dwFlags &= ~SEG_HIDDEN;
            if (p == lastText)
                break;
        }

    // Neighbouring text items of the same formatting become one.
    for (POSITION p = first; inRange(p);) {
        POSITION next = p;
        list.GetNext(next);
        // Equal flags mean equal formatting, and the range test keeps the first item behind the
        // range from being swallowed.
        if (next != NULL && IsText(list.GetAt(p)) && inRange(next) &&
            (list.GetAt(next).m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT &&
            list.GetAt(next).m_dwFlags == list.GetAt(p).m_dwFlags) {
            const CUString tail = list.GetAt(next).m_strText;
            list.WriteGetAt(p).m_strText += tail;
            if (next == lastText)
                lastText = p;
            list.RemoveAt(next);
            // p stays put to try its new neighbour: "Items:", " ", "2. " and "Next item" collapse
            // into one item this way.
            continue;
        }
        list.GetNext(p);
    }

    // Formatting pairs left around no text (opened and closed before the
    // first text) are hidden; every other inline tag shows.
    POSITION start = first;
    {
        POSITION back = first;
        list.GetPrev(back);
        // Tags between the previous visible text and the range take part too, since a pair may
        // open there. Without earlier text the pass starts at the first item.
        while (back != NULL && !IsText(list.GetAt(back)))
            list.GetPrev(back);
        if (back != NULL) {
            start = back;
            list.GetNext(start);
        }
    }
    std::vector<POSITION> openBefore, openAfter, closeBefore;
    bool textReached = false;
    for (POSITION p = start; inRange(p); list.GetNext(p)) {
        if (p == firstText)
            textReached = true;
        // Shown first, so that pairs hidden by an earlier join are judged afresh and hidden again
        // below if they still hold no text.
        if (!(list.GetAt(p).m_dwFlags & 0x4100022F) && (list.GetAt(p).m_dwFlags & SEG_HIDDEN))
            list.WriteGetAt(p).m_dwFlags &= ~SEG_HIDDEN;
        const DWORD flags = list.GetAt(p).m_dwFlags;
        if (!IsPairedTag(flags))
            continue;
        // Tags are kept apart by whether the first text has passed. In "<b>Text</b>" the closing
        // tag takes the opener off openBefore, so the pair stays visible; in "<b></b>Text" both
        // wait for the loop below.
        if (!(flags & SEG_CLOSING)) {
            (textReached ? openAfter : openBefore).push_back(p);
        } else if (!openAfter.empty()) {
            openAfter.pop_back();
        } else if (textReached) {
            if (!openBefore.empty())
                openBefore.pop_back();
        } else if (!openBefore.empty()) {
            closeBefore.push_back(p);
        }
    }
    // Hides as many openers as closers, taken from the ends; what remains on either side stays
    // visible.
    while (!closeBefore.empty() && !openBefore.empty()) {
        list.WriteGetAt(closeBefore.back()).m_dwFlags |= SEG_HIDDEN;
        list.WriteGetAt(openBefore.back()).m_dwFlags |= SEG_HIDDEN;
        closeBefore.pop_back();
        openBefore.pop_back();
    }

    // One segment number for the range; the segments behind move down.
    POSITION after = first;
    while (inRange(after)) {
        if (list.GetAt(after).m_nSegNum != nFirst)
            list.WriteGetAt(after).m_nSegNum = nFirst;
        list.GetNext(after);
    }
    // after is now the first item behind the range: joining 1 to 3 turns segment 4 into 2.
    if (after != NULL)
        list.RenumberSegments(after, nFirst + 1);
    ConsistencyCheck(list);
    // Looked up anew, because merging may have removed the text item found at the start.
    if (pFirstText != NULL)
        *pFirstText = FirstTextPos(list, first);
    return TRUE;
}

// A language code decides by its part before the dash, in either case of letters; the code page
// counts when that part is empty. Codes not listed are taken to use spaces.
BOOL LanguageUsesSpaces(const CString& language, long codePage)
{
    CString code = language;
    code.MakeUpper();
    const int dash = code.Find('-');
    const CString primary = dash >= 0 ? code.Left(dash) : code;
    if (!primary.IsEmpty()) {
        for (const char* none : {"ZH", "JA", "TH", "LO", "KM", "MY", "BO"})
            if (primary == none)
                return FALSE;
        return TRUE;
    }
    return codePage != 932 && codePage != 936 && codePage != 950 && codePage != 874;
}
