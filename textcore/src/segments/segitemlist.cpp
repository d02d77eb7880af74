// Building the item lists of the matching code.
#include "textcore/segitemlist.h"

#include "textcore/segflags.h"
#include "textcore/segment.h"

// Cuts text into runs for matching, from the visible items of one segment or from a string with
// tags in angle brackets, and joins such runs again. The items point into the source text, which
// must outlive this list unchanged.
CSegItemList::CSegItemList(CList<CSegment, CSegment&>& list, POSITION pos, int nBlockSize)
    : CList<CSegItem, CSegItem&>(nBlockSize), m_posSegment(pos)
{
    if (pos == NULL)
        return;
    // Items of the segment that lie before pos are not collected.
    const LONG segNum = list.GetAt(pos).m_nSegNum;
    while (pos != NULL) {
        const CSegment& seg = list.GetNext(pos);
        if (seg.m_nSegNum != segNum)
            break;
        if (!IsVisibleText(seg.m_dwFlags) || seg.m_strText.IsEmpty())
            continue;
        CSegItem item{static_cast<const WCHAR*>(seg.m_strText), seg.m_strText.GetLength()};
        AddTail(item);
    }
}

CSegItemList::CSegItemList(const CUString& tmString, int nBlockSize)
    : CList<CSegItem, CSegItem&>(nBlockSize), m_pszString(tmString)
{
    const WCHAR* s = tmString;
    const int n = tmString.GetLength();
    int start = 0;
    // Running to i == n adds the text after the last tag: "ab<1>cd" gives "ab" at i = 2 and "cd"
    // at i = 7.
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != u'<')
            continue;
        if (i > start) {
            CSegItem item{s + start, i - start};
            AddTail(item);
        }
        // A '<' without a '>' drops the rest of the string.
        while (i < n && s[i] != u'>')
            ++i;
        start = i + 1;
    }
}

CUString CSegItemList::GetJoinedText() const
{
    CUString text;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        const CSegItem item = GetNext(pos);
        int length = 0;
        while (length < item.nLength && item.pText[length] != 0)
            ++length;
        text += CUString(item.pText, length);
    }
    return text;
}
