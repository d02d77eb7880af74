// The segment builder: the order of its steps, and the small ones.
#include "otfbuild.h"

#include "exchange/otfparser.h"
#include "textcore/consistency.h"

using namespace otfbuild;

namespace otfbuild {

namespace {

// Each string is searched for inside a tag's text, in its escaped form. The colon after the name
// keeps the cross reference string from also matching a cross reference marker.
const WCHAR kPlaceYes[] = u"place=&quot;YES:&quot;";
const WCHAR kCrossRefMarker[] = u"ts=\"title=&quot;CROSS REFERENCE MARKER:&quot;";
const WCHAR kVariable[] = u"ts=\"title=&quot;VARIABLE:&quot;";
const WCHAR kCrossRef[] = u"ts=\"title=&quot;CROSS REFERENCE:&quot;";

} // namespace

bool HasMarkerText(const CUString& text)
{
    return text.Find(kPlaceYes) >= 0 || text.Find(kCrossRefMarker) >= 0 || text.Find(kVariable) >= 0
           || text.Find(kCrossRef) >= 0;
}

bool IsCrossReferenceOnly(const CUString& text)
{
    return text.Find(kCrossRef) >= 0 && text.Find(kPlaceYes) < 0 && text.Find(kCrossRefMarker) < 0
           && text.Find(kVariable) < 0;
}

bool IsMarkerTag(const CSegment& seg)
{
    return IsEmptyTag(seg.m_dwFlags) && HasMarkerText(seg.m_strText);
}

bool IsOneCharacter(const CUString& text)
{
    CUString t = text;
    t.TrimLeft();
    t.TrimRight();
    return t.GetLength() == 1;
}

// Empty text passes as well, so a caller that must tell it from real blanks tests for it
// separately, as CloseSegmentBefore does.
bool IsAllBlanksOrBullets(const CUString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsBlank(text.GetAt(i)) && !IsBullet(text.GetAt(i)))
            return false;
    return true;
}

bool SplitTrailingBlanks(CItems& list, POSITION pos)
{
    CSegment& seg = list.GetAt(pos);
    int keep = seg.m_strText.GetLength();
    while (keep > 0 && (IsBlank(seg.m_strText.GetAt(keep - 1)) || IsBullet(seg.m_strText.GetAt(keep - 1))))
        --keep;
    if (keep == 0 || keep == seg.m_strText.GetLength())
        return false;
    // The copy is taken before the text is shortened and keeps the item's numbers. For "End. "
    // keep is 4: the item holds "End." and the hidden tail one space.
    CSegment tail = seg;
    tail.m_strText = seg.m_strText.Mid(keep);
    tail.m_dwFlags |= SEG_HIDDEN;
    seg.m_strText = seg.m_strText.Left(keep);
    list.InsertAfter(pos, tail);
    return true;
}

bool SplitLeadingBlanks(CItems& list, POSITION pos)
{
    CSegment& seg = list.GetAt(pos);
    int cut = 0;
    const int length = seg.m_strText.GetLength();
    while (cut < length && (IsBlank(seg.m_strText.GetAt(cut)) || IsBullet(seg.m_strText.GetAt(cut))))
        ++cut;
    if (cut == 0 || cut == length)
        return false;
    // The hidden head goes in front, so pos still stands for the visible rest.
    CSegment head = seg;
    head.m_strText = seg.m_strText.Left(cut);
    head.m_dwFlags |= SEG_HIDDEN;
    seg.m_strText = seg.m_strText.Mid(cut);
    list.InsertBefore(pos, head);
    return true;
}

// Matches tags with a stack: a closing tag takes the nearest opening tag still waiting, without
// comparing their texts. Tags left without a partner on either side become empty tags.
void Pair(CItems& list)
{
    // The flags are replaced, not added to: apart from the level, nothing of the old flags is
    // kept.
    auto makeEmpty = [](CSegment& seg) { seg.m_dwFlags = SEG_STANDALONE | (seg.m_dwFlags & SEG_LEVEL); };
    std::vector<POSITION> open;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetNext(pos);
        if (!IsPairedInline(seg.m_dwFlags))
            continue;
        if ((seg.m_dwFlags & SEG_CLOSING) == 0) {
            open.push_back(here);
            continue;
        }
        if (open.empty()) {
            makeEmpty(seg);
            continue;
        }
        CSegment& opening = list.GetAt(open.back());
        open.pop_back();
        // A pair that spans two paragraphs is broken up unless the opening tag carries
        // SEG_PARAGROUP. Opened in paragraph 3 and closed in 4, both become empty tags.
        if ((opening.m_dwFlags & SEG_PARAGROUP) == 0 && opening.m_nPara != seg.m_nPara) {
            makeEmpty(opening);
            makeEmpty(seg);
        }
    }
    for (POSITION pos : open)
        makeEmpty(list.GetAt(pos));
}

} // namespace otfbuild

namespace {

// Help sources: the first character of a footnote is its mark.
int SplitHelpMarks(CItems& list)
{
    bool inFootnote = false;
    bool firstText = false;
    bool split = false;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetNext(pos);
        const DWORD f = seg.m_dwFlags;
        if ((f & SEG_FNPARA) != 0) {
            inFootnote = (f & SEG_CLOSING) == 0;
            firstText = inFootnote;
            continue;
        }
        if (!inFootnote || !firstText || !IsText(f))
            continue;
        firstText = false;
        const CUString& text = seg.m_strText;
        // A first text that is just one of these marks shows that the marks already stand alone,
        // so the walk stops and reports a help file.
        if (!split && text.GetLength() == 1
            && (text[0] == u'#' || text[0] == u'K' || text[0] == u'A' || text[0] == u'$'))
            return 1;
        // "K Title" becomes "K" and " Title"; the space stays with the rest.
        if (text.GetLength() > 2 && text[0] != u' ' && text[1] == u' ') {
            CSegment mark = seg;
            mark.m_strText = text.Left(1);
            seg.m_strText = text.Mid(1);
            list.InsertBefore(here, mark);
            split = true;
        }
    }
    return split ? 1 : 0;
}

// One paragraph, one segment.
void NumberByBreaks(CItems& list)
{
    // The number rises at the first text after a break, not at the break, so breaks without text
    // use none up. Break, tag, text, text, break, text get 0, 0, 1, 1, 1, 2.
    LONG counter = 0;
    bool pending = false;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CSegment& seg = list.GetNext(pos);
        if (pending && IsText(seg.m_dwFlags)) {
            ++counter;
            pending = false;
        }
        seg.m_nSegNum = counter;
        if (IsBreak(seg.m_dwFlags, false))
            pending = true;
    }
}

// Makes the numbers rise in list order without gaps: texts numbered 4, 4, 7, 2 become 1, 1, 2, 3.
// Other items take the number of the text before them, or 0.
void Compact(CItems& list)
{
    LONG counter = 0;
    bool first = true;
    LONG last = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CSegment& seg = list.GetNext(pos);
        if (IsText(seg.m_dwFlags)) {
            // The comparison uses old numbers, so it comes before the item is renumbered; first
            // covers an opening text whose old number is 0.
            if (first || seg.m_nSegNum != last)
                ++counter;
            first = false;
            last = seg.m_nSegNum;
        }
        seg.m_nSegNum = counter;
    }
}

} // namespace

// Runs the steps in place on m_pList. MarkSegmentEdges finds segment starts by the numbers
// CutSentences gave, so it must follow it. HideEmptyParagraphs comes later still, because text
// hidden as numbering no longer counts as content.
void COTFParser::BuildSegments()
{
    CItems& list = *m_pList;
    if (!m_bT4Win)
        ConsistencyCheck(list);
    m_bHelpFile = 0;
    const bool rtf = m_strDataType == "RTF";
    if (rtf)
        m_bHelpFile = SplitHelpMarks(list);
    NumberByBreaks(list);
    Pair(list);
    if (m_strDataType == "MIF")
        RelocateMif(list, m_frames);
    Compact(list);
    RelocateNotes(list, rtf, m_bHelpFile);
    MergeNeighbours(list);
    CutSentences(*this, list);
    // This count is kept and not the one from CutSentences, since a text of nothing but numbering
    // opens no segment here.
    m_nSegments = MarkSegmentEdges(list);
    HideEmptyParagraphs(list);
    HideEnclosingTags(list);
    HideEdgeTags(list);
    if (!m_bT4Win)
        ConsistencyCheck(list);
}
