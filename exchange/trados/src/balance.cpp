/*
 * Finds the tags outside a run of items that are needed to balance the paired tags inside it.
 * BalanceTags first walks the run and keeps openings left open and closings that came too early.
 * It then scans the paragraph from scanStart, matching the open ones with later closings and the
 * early ones with previous openings. Tags wrapped directly around footnote or index references are
 * gathered separately in skip.
 */
#include "renderitems.h"

namespace render {

namespace {

// The closing bit is left out of the comparison, since one of the two opens and the other closes.
bool SamePair(const CSegment& a, const CSegment& b)
{
    const DWORD bits = kFormatBits | SEG_GROUP;
    return a.m_nTagId == b.m_nTagId && (a.m_dwFlags & bits) == (b.m_dwFlags & bits);
}

// The paired tags that directly enclose a reference, outwards.
void SkipEnclosing(CSegList& list, POSITION ref, std::set<long>& skip)
{
    POSITION before = Prev(list, ref);
    POSITION after = Next(list, ref);
    while (before != NULL && after != NULL) {
        const CSegment& open = list.GetAt(before);
        const CSegment& close = list.GetAt(after);
        if (!IsPaired(open.m_dwFlags) || IsClosing(open.m_dwFlags) || !IsPaired(close.m_dwFlags)
            || !IsClosing(close.m_dwFlags) || open.m_nTagId != close.m_nTagId)
            break;
        skip.insert(open.m_nTagId);
        before = Prev(list, before);
        after = Next(list, after);
    }
}

} // namespace

Balance BalanceTags(CSegList& list, POSITION scanStart, POSITION first, POSITION last, long stopSegment)
{
    Balance result;
    std::vector<POSITION> open;
    std::vector<POSITION> early;
    for (POSITION pos = first; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (IsBalanced(item.m_dwFlags)) {
            // Inside the run a closing takes the latest opening without comparing tags; only with
            // none open does it count as early.
            if (!IsClosing(item.m_dwFlags))
                open.push_back(here);
            else if (!open.empty())
                open.pop_back();
            else
                early.push_back(here);
        }
        if (IsTag(item.m_dwFlags) && (item.m_dwFlags & (SEG_FOOTNOTE | SEG_INDEX)) != 0)
            SkipEnclosing(list, here, result.skip);
        if (here == last)
            break;
    }
    // The scan ends at the first item of another paragraph, so scanStart must lie in the same
    // paragraph as first.
    const long para = list.GetAt(first).m_nPara;
    std::vector<POSITION> before;
    bool reachedFirst = false, passedLast = false;
    for (POSITION pos = scanStart; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (item.m_nPara != para)
            break;
        if (here == first)
            reachedFirst = true;
        if (passedLast && stopSegment != 0 && IsText(item) && item.m_nSegNum != stopSegment)
            break;
        if (!reachedFirst && IsBalanced(item.m_dwFlags) && !IsClosing(item.m_dwFlags))
            before.push_back(here);
        if (passedLast && IsBalanced(item.m_dwFlags) && IsClosing(item.m_dwFlags)) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (SamePair(list.GetAt(*it), item)) {
                    result.trailing.push_back(here);
                    // std::next(it).base() is the forward iterator to the element it refers to,
                    // which erase needs.
                    open.erase(std::next(it).base());
                    break;
                }
            }
        }
        // Set after the checks above, so last itself is never taken as a trailing tag.
        if (here == last)
            passedLast = true;
    }
    // Each early closing takes the nearest unused opening before the segment.
    std::vector<bool> used(before.size(), false);
    for (POSITION closing : early) {
        for (size_t i = before.size(); i-- > 0;) {
            if (!used[i] && SamePair(list.GetAt(before[i]), list.GetAt(closing))) {
                used[i] = true;
                break;
            }
        }
    }
    // Walking before in list order keeps the leading tags in document order, whatever order the
    // closings had.
    for (size_t i = 0; i < before.size(); ++i)
        if (used[i])
            result.leading.push_back(before[i]);
    return result;
}

} // namespace render
