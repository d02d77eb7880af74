// FrameMaker documents: a whole paragraph, one line per segment, with its
// tags as inline codes.
#include <set>

#include "exchange/tradosrender.h"
#include "renderitems.h"

using namespace render;

namespace {

// The quotes are spelled as entities because the search runs on the stored tag text, where the
// title sits inside another attribute value.
const WCHAR* const kMarkerTitles[] = {
    u"title=&quot;CROSS REFERENCE MARKER:&quot;", u"title=&quot;HIDDEN CONDITIONAL TEXT:&quot;",
    u"title=&quot;CROSS REFERENCE:&quot;",        u"title=&quot;VARIABLE:&quot;",
    u"title=&quot;FOOTNOTE MARKER:&quot;",        u"title=&quot;INDEX MARKER:&quot;",
    u"title=&quot;HYPERTEXT MARKER:&quot;",
};

// Tells hidden tags that stand for visible content from other hidden ones. A match counts like
// text in WriteMIFSegment: it can be the first or last content and it starts the writing.
bool IsMifMarker(const CSegment& item)
{
    if ((item.m_dwFlags & SEG_HIDDEN) == 0 || !IsTag(item.m_dwFlags))
        return false;
    for (const WCHAR* title : kMarkerTitles)
        if (item.m_strText.Find(title) >= 0)
            return true;
    return false;
}

// True for an opening format tag followed at once by its own closing tag: same paragraph, same id
// and same bold, italic and underline bits. Nothing lies between the two, so the pair can be
// dropped.
bool ClosesDirectly(const CSegment& open, const CSegment& close)
{
    return IsFormat(open.m_dwFlags) && !IsClosing(open.m_dwFlags) && IsFormat(close.m_dwFlags)
           && IsClosing(close.m_dwFlags) && open.m_nPara == close.m_nPara && open.m_nTagId == close.m_nTagId
           && (open.m_dwFlags & kFormatBits) == (close.m_dwFlags & kFormatBits);
}

} // namespace

void CTradosRender::WriteMIFFormat(POSITION pos, CSegList& list, UINT cp, CString* out)
{
    const CSegment& item = list.GetAt(pos);
    CSegment combined;
    // When GetMIFBold succeeds, its combined item decides, and zero flags there mean that this tag
    // writes nothing. Otherwise the tag's own format and closing bits are used, and a tag without
    // an id is left out.
    if (CMifCodes::GetMIFBold(pos, list, combined)) {
        if (combined.m_dwFlags == 0)
            return;
    } else {
        if (item.m_nTagId == 0)
            return;
        if (combined.m_dwFlags == 0)
            combined.m_dwFlags = item.m_dwFlags & (kFormatBits | SEG_CLOSING);
    }
    // Added only after the zero-flags return above, so the underline bit cannot bring back a tag
    // that was to write nothing.
    if (item.m_nTagId != 0)
        combined.m_dwFlags |= SEG_UNDERLINE;
    combined.m_nTagId = item.m_nTagId;
    combined.m_nPara = item.m_nPara;
    m_mif.ParseMIFSegment(combined, nullptr, 0, cp, out);
}

// Writes the paragraph holding the first text after pos, or after the list head when pos is null.
// Returns 1 with pos moved behind the last item written, or 0 with pos unchanged when no text is
// left.
int CTradosRender::WriteMIFSegment(POSITION& pos, long, CSegList& list, UINT cp, CString* out)
{
    m_mif.ResetParagraph();
    Styles().m_bStylesOn = 1;
    ResetTagState(true);
    POSITION first = pos != NULL ? Next(list, pos) : list.GetHeadPosition();
    while (first != NULL && !IsText(list.GetAt(first)))
        list.GetNext(first);
    if (first == NULL)
        return 0;
    const long para = list.GetAt(first).m_nPara;
    POSITION start = first;
    // Tags in front of the first text belong to the paragraph too, so the start moves back over
    // them. A paragraph element is included and ends the walk; a segment break is left out.
    for (POSITION p = Prev(list, first); p != NULL; p = Prev(list, p)) {
        const CSegment& item = list.GetAt(p);
        if (item.m_nPara != para || IsSegmentBreak(item.m_dwFlags))
            break;
        start = p;
        if (IsParaElement(item.m_dwFlags))
            break;
    }
    POSITION last = NULL, firstContent = NULL;
    for (POSITION p = start; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = list.GetNext(p);
        if (item.m_nPara != para)
            break;
        // The whole flag word is compared, so a footnote item with a further bit, such as the
        // closing one, adds no hotspot.
        if (item.m_dwFlags == SEG_FOOTNOTE)
            m_tags.m_hotspots.push_back(item.m_nTagId);
        if (IsParaElement(item.m_dwFlags) && IsClosing(item.m_dwFlags)) {
            last = here;
            break;
        }
        // Tags behind the final content do not move the end; those needed to close open formatting
        // come from balance.trailing.
        if (IsText(item) || IsMifMarker(item)) {
            last = here;
            if (firstContent == NULL)
                firstContent = here;
        }
    }
    if (last == NULL || firstContent == NULL)
        return 0;
    const Balance balance = BalanceTags(list, start, firstContent, last, 0);
    // Both halves of a pair must be known before anything is written, since writeTag sees one
    // position at a time and could not take back an opening code.
    std::set<POSITION> emptyPairs;
    auto markEmpty = [&](POSITION p) {
        const POSITION n = Next(list, p);
        if (n != NULL && ClosesDirectly(list.GetAt(p), list.GetAt(n))) {
            emptyPairs.insert(p);
            emptyPairs.insert(n);
        }
    };
    for (POSITION p = start; p != NULL; list.GetNext(p)) {
        markEmpty(p);
        if (p == last)
            break;
    }
    for (POSITION p : balance.leading)
        markEmpty(p);
    auto writeTag = [&](POSITION p) {
        if (emptyPairs.count(p) != 0)
            return;
        const CSegment& item = list.GetAt(p);
        if (IsFormat(item.m_dwFlags))
            WriteMIFFormat(p, list, cp, out);
        else
            m_mif.ParseMIFSegment(item, nullptr, 0, cp, out);
    };
    for (POSITION p : balance.leading)
        writeTag(p);
    bool writing = false;
    long segment = 0;
    bool seenItem = false;
    POSITION after = NULL;
    for (POSITION p = start; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = list.GetNext(p);
        after = p;
        // Items outside any segment (number 0 or less) do not start a line.
        if (item.m_nSegNum >= 1) {
            // Segment numbers 3, 3, 4 give one line break, in front of the first item of 4. The
            // style group is closed first so that it does not run across lines, and seenItem keeps
            // a break from preceding the first segment.
            if (seenItem && item.m_nSegNum != segment) {
                Styles().Close(out);
                if (out != nullptr)
                    *out += '\n';
            }
            seenItem = true;
            segment = item.m_nSegNum;
        }
        if (IsText(item) || IsMifMarker(item))
            writing = true;
        // Tags before the first content are passed over here, because the ones that still matter
        // were already written from balance.leading.
        if (IsText(item))
            PrintRTF(nullptr, item.m_strText, cp, out);
        else if (writing && IsTag(item.m_dwFlags))
            writeTag(here);
        if (here == last)
            break;
    }
    for (POSITION p : balance.trailing)
        writeTag(p);
    Styles().Close(out);
    pos = after;
    return 1;
}
