// AutoMatch over whole texts: the candidate test of a segment, rewriting a
// text into the target locale, and the no-break space entity.
#include "document/amlocale.h"
#include "document/matchcmp.h"

#include "textcore/segment.h"

int IsAutoMatchCandidate(HAMLOCALE hLocale, CList<CSegment, CSegment&>& list, POSITION pos)
{
    if (hLocale == nullptr)
        return 0;
    CSegItemList items(list, pos);
    for (POSITION p = items.GetHeadPosition(); p != NULL;) {
        // To the end of the item's own text: an item may run on past a
        // formatting change only within one run.
        if (hLocale->IsAutoMatchCandidate(items.GetNext(p).pText))
            return 1;
    }
    return 0;
}

void AutoMatchString(HAMLOCALE hSrc, HAMLOCALE hTgt, CUString& text)
{
    if (text.IsEmpty() || hSrc == nullptr || hTgt == nullptr)
        return;
    const WCHAR* s = text;
    CUString rebuilt;
    bool found = false;
    int pos = 0;
    while (pos < text.GetLength()) {
        int start = 0, length = 0;
        CAMFormatHolder item(AMParseString(hSrc, s + pos, start, length));
        if (!item || length <= 0)
            break;
        found = true;
        rebuilt += CUString(s + pos, start);
        rebuilt += AMFormatString(hTgt, item.get(), nullptr, nullptr);
        pos += start + length;
    }
    if (!found)
        return;
    rebuilt += CUString(s + pos, text.GetLength() - pos);
    text = rebuilt;
}

CUString DecodeNbspEntity(CUString text)
{
    text.Replace(u"&nbsp;", u"\u00a0");
    return text;
}

CUString EncodeNbspEntity(CUString text)
{
    text.Replace(u"\u00a0", u"&nbsp;");
    return text;
}
