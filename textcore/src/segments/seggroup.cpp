// FindSingleGroup: the group of formatting tags that belongs with an item.
// Each pass first tries to widen the range at its front, then at its end;
// passes repeat while they widen it. Any opening formatting tag pairs with any
// closing one: the pairing looks neither at which formatting bit two tags
// carry nor at their tag identifiers.
#include "textcore/segnav.h"

namespace {

bool IsStandalone(DWORD flags)
{
    return (flags & SEG_STANDALONE) != 0;
}

bool IsFormatting(DWORD flags)
{
    return (flags & SEG_FORMAT_MASK) != 0;
}

bool IsOpening(DWORD flags)
{
    return (flags & (SEG_CLOSING | SEG_GROUP)) == SEG_GROUP
        || (IsFormatting(flags) && !(flags & SEG_CLOSING));
}

bool IsClosing(DWORD flags)
{
    return (flags & (SEG_CLOSING | SEG_GROUP)) == (SEG_CLOSING | SEG_GROUP)
        || (IsFormatting(flags) && (flags & SEG_CLOSING));
}

// Y closes the group that X opens.
bool ClosesOpening(DWORD opening, DWORD y)
{
    return (y & (SEG_GROUP | SEG_CLOSING)) == (SEG_GROUP | SEG_CLOSING)
        || (IsFormatting(opening) && IsFormatting(y) && (y & SEG_CLOSING));
}

// W opens the group that Z closes.
bool OpensClosing(DWORD closing, DWORD w)
{
    return (w & (SEG_GROUP | SEG_CLOSING)) == SEG_GROUP
        || (IsFormatting(closing) && IsFormatting(w) && !(w & SEG_CLOSING));
}

// Inside a pair scan stand-alone tags and hidden text are always stepped over.
bool IsSteppedOver(DWORD flags)
{
    return IsStandalone(flags) || IsHiddenText(flags);
}

DWORD FlagsAt(CSegmentList& list, POSITION pos)
{
    return list.GetAt(pos).m_dwFlags;
}

void StepNext(CSegmentList& list, POSITION& pos)
{
    list.GetNext(pos);
}

void StepPrev(CSegmentList& list, POSITION& pos)
{
    list.GetPrev(pos);
}

bool RangeContains(CSegmentList& list, POSITION first, POSITION last, POSITION item)
{
    for (POSITION pos = first; pos != NULL;) {
        POSITION visited = pos;
        StepNext(list, pos);
        if (visited == item)
            return true;
        if (visited == last)
            break;
    }
    return false;
}

} // namespace

int FindSingleGroup(CSegmentList& list, POSITION pos, POSITION& first, POSITION& last,
                    int nDirection, int bSkipHidden)
{
    first = last = pos;
    if (pos == NULL)
        return FALSE;

    POSITION front = pos;
    POSITION end = pos;
    bool bFirstPass = true;
    bool bChanged = true;
    int result = FALSE;
    while (front != NULL && end != NULL && bChanged) {
        bChanged = false;

        // Front step.
        front = first;
        end = last;
        if (!bFirstPass)
            StepPrev(list, front);
        if (front != NULL) {
            DWORD x = FlagsAt(list, front);
            if (IsStandalone(x) || (bSkipHidden && IsHiddenText(x))) {
                first = front;
                bChanged = true;
            } else if (IsVisibleText(x)) {
                // text ends the group
            } else if (IsOpening(x)) {
                end = last;
                StepNext(list, end);
                while (end != NULL && IsSteppedOver(FlagsAt(list, end)))
                    StepNext(list, end);
                if (end != NULL && !IsVisibleText(FlagsAt(list, end))
                    && ClosesOpening(x, FlagsAt(list, end))) {
                    first = front;
                    last = end;
                    bChanged = true;
                    bFirstPass = false;
                }
            } else if (IsClosing(x) && nDirection <= 0) {
                POSITION before = front;
                StepPrev(list, before);
                POSITION innerFirst, innerLast;
                if (FindSingleGroup(list, before, innerFirst, innerLast, -1, bSkipHidden)
                    && RangeContains(list, innerFirst, innerLast, front)) {
                    first = innerFirst;
                    bChanged = true;
                }
            }
        }

        // End step.
        front = first;
        end = last;
        if (!bFirstPass)
            StepNext(list, end);
        if (end != NULL) {
            DWORD z = FlagsAt(list, end);
            if (IsStandalone(z) || (bSkipHidden && IsHiddenText(z))) {
                last = end;
                bChanged = true;
            } else if (IsVisibleText(z)) {
                // text ends the group
            } else if (IsClosing(z)) {
                front = first;
                StepPrev(list, front);
                while (front != NULL && IsSteppedOver(FlagsAt(list, front)))
                    StepPrev(list, front);
                if (front != NULL && !IsVisibleText(FlagsAt(list, front))
                    && OpensClosing(z, FlagsAt(list, front))) {
                    first = front;
                    last = end;
                    bChanged = true;
                }
            } else if (IsOpening(z) && nDirection >= 0) {
                POSITION after = end;
                StepNext(list, after);
                POSITION innerFirst, innerLast;
                if (FindSingleGroup(list, after, innerFirst, innerLast, +1, bSkipHidden)
                    && RangeContains(list, innerFirst, innerLast, end)) {
                    last = innerLast;
                    bChanged = true;
                }
            }
        }

        bFirstPass = false;
        if (bChanged)
            result = TRUE;
    }
    return result;
}
