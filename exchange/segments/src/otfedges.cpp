// Tags the translator need not see: paired tags that enclose a whole
// segment, and empty tags at a segment's edge.
#include "otfbuild.h"

namespace otfbuild {

namespace {

bool IsVisibleText(const CSegment& seg)
{
    return IsText(seg.m_dwFlags);
}

// A change of m_nSegNum is not the sole sign of a start: a paragraph start, an opening segment
// tag, a page break or a SEG_MARK80 item counts even when the number stays the same. For the first
// item prev is null and the flags alone decide.
bool StartsSegment(const CSegment& seg, const CSegment* prev)
{
    const DWORD f = seg.m_dwFlags;
    return (prev != nullptr && prev->m_nSegNum != seg.m_nSegNum) || IsParaStart(f)
           || (f & (SEG_SEGMENT | SEG_CLOSING)) == SEG_SEGMENT || (f & (SEG_PAGEBREAK | SEG_MARK80)) != 0;
}

// Openings met before the first text wait in m_leading, openings met after it in m_inner, and
// closings that may belong to a leading opening in m_matched. A pair is hidden once text of
// another segment, or the end of the list, shows that no more text of its own segment follows the
// closing. Run does not reset this state, so an object serves for one scan.
class EnclosingScan {
public:
    EnclosingScan(CItems& list) : m_list(list) {}

    // Scans from start; returns the dangling closing, if any.
    POSITION Run(POSITION start)
    {
        for (POSITION pos = start; pos != NULL;) {
            const POSITION here = pos;
            const CSegment& seg = m_list.GetNext(pos);
            const DWORD f = seg.m_dwFlags;
            // A new number on a tag does not end the scan yet, because the tag may still close
            // something from the segment before. The decision waits for the next text.
            if (m_hasSeg && seg.m_nSegNum != m_seg)
                m_crossed = true;
            if (IsPairedInline(f) && (f & (SEG_FNPARA | SEG_SUBFLOW)) == 0) {
                if (!Tag(here, f))
                    return m_dangling;
                continue;
            }
            if (!IsVisibleText(seg))
                continue;
            if (!m_hasSeg) {
                m_hasSeg = true;
                m_seg = seg.m_nSegNum;
            }
            if (m_crossed) {
                // With more openings than closings, some leading tag reaches over into the next
                // segment. The matched pairs are hidden and the scan goes on under the new number.
                // With two openings and one closing, the inner pair is hidden and the outer
                // opening keeps waiting.
                if (m_leading.size() > m_matched.size()) {
                    PopPairs(true, [&] { return m_matched.empty(); });
                    m_seg = seg.m_nSegNum;
                    m_crossed = false;
                    continue;
                }
                PopPairs(true, [&] { return m_leading.empty() || m_matched.empty(); });
                return m_dangling;
            }
            // More text of the same segment after a closing means that the pair covers just part
            // of it, so the pair is dropped without being hidden. In "<g>Half</g> not" the text "
            // not" drops the one pair, and the empty m_leading then ends the scan.
            while (!m_matched.empty()) {
                if (m_leading.empty())
                    return m_dangling;
                m_leading.pop_back();
                m_matched.pop_back();
            }
            if (m_leading.empty())
                return m_dangling;
            ++m_texts;
        }
        // The end of the list ends the segment too, so pairs still matched here enclose it and are
        // hidden.
        PopPairs(true, [&] { return m_leading.empty() || m_matched.empty(); });
        return m_dangling;
    }

private:
    // FALSE ends the scan.
    bool Tag(POSITION here, DWORD f)
    {
        if ((f & SEG_CLOSING) == 0) {
            (m_texts > 0 ? m_inner : m_leading).push_back(here);
            return true;
        }
        // Before any text, a closing cancels the latest opening, since that pair holds no text.
        // Without an opening it belongs to something in front of the scan's start, and its
        // position is kept for HideEnclosingTags to renumber.
        if (m_texts == 0) {
            if (!m_leading.empty())
                m_leading.pop_back();
            else
                m_dangling = here;
            return true;
        }
        // Inner pairs must be used up first, or the closing of a tag opened in mid-segment would
        // be taken for the closing of a leading one.
        if (!m_inner.empty()) {
            m_inner.pop_back();
            return true;
        }
        // The opening stays in m_leading, because only what follows the closing tells whether the
        // pair encloses the segment.
        if (!m_leading.empty()) {
            m_matched.push_back(here);
            return true;
        }
        return false;
    }

    template <typename Done>
    void PopPairs(bool hide, Done done)
    {
        // Pairs leave from the back of both stacks, so the innermost openings go first and an
        // outer one that is still unclosed stays in m_leading.
        while (!m_leading.empty() && !m_matched.empty() && !done()) {
            if (hide) {
                m_list.GetAt(m_leading.back()).m_dwFlags |= SEG_HIDDEN;
                m_list.GetAt(m_matched.back()).m_dwFlags |= SEG_HIDDEN;
            }
            m_leading.pop_back();
            m_matched.pop_back();
        }
    }

    CItems& m_list;
    std::vector<POSITION> m_leading, m_inner, m_matched;
    int m_texts = 0;
    bool m_hasSeg = false;
    LONG m_seg = 0;
    bool m_crossed = false;
    POSITION m_dangling = NULL;
};

// Empty text counts as blank, so an empty text item does not keep a marker tag from standing
// alone.
bool IsAllBlank(const CUString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsBlank(text.GetAt(i)))
            return false;
    return true;
}

bool IsBound(const CSegment& seg, const CSegment& tag)
{
    return seg.m_nPara != tag.m_nPara || (seg.m_dwFlags & 0x3000008) != 0;
}

// A marker tag with nothing but tags and blanks up to its bounds.
bool StandsAlone(CItems& list, POSITION tagPos)
{
    const CSegment& tag = list.GetAt(tagPos);
    for (int dir = 0; dir < 2; ++dir) {
        POSITION pos = tagPos;
        dir == 0 ? (void)list.GetPrev(pos) : (void)list.GetNext(pos);
        bool bounded = dir == 1; // the end of the list bounds, the head does not
        while (pos != NULL) {
            const CSegment& seg = dir == 0 ? list.GetPrev(pos) : list.GetNext(pos);
            if (IsBound(seg, tag)) {
                bounded = true;
                break;
            }
            if (IsVisibleText(seg) && !IsAllBlank(seg.m_strText))
                return false;
            bounded = dir == 1;
        }
        if (!bounded)
            return false;
    }
    return true;
}

// Hides whatever text lies between the tag and its bounds without looking at it. Call it only
// after StandsAlone has returned true, or words would be hidden along with the blanks.
void HideBlanksAround(CItems& list, POSITION tagPos)
{
    const CSegment tag = list.GetAt(tagPos);
    for (int dir = 0; dir < 2; ++dir) {
        POSITION pos = tagPos;
        dir == 0 ? (void)list.GetPrev(pos) : (void)list.GetNext(pos);
        while (pos != NULL) {
            CSegment& seg = dir == 0 ? list.GetPrev(pos) : list.GetNext(pos);
            if (IsBound(seg, tag))
                break;
            if (IsVisibleText(seg))
                seg.m_dwFlags |= SEG_HIDDEN;
        }
    }
}

bool OfTagSegment(const CSegment& seg, const CSegment& tag)
{
    return seg.m_nSegNum == tag.m_nSegNum && seg.m_nPara == tag.m_nPara;
}

// Walks from the tag in one direction over blanks and the tag's own
// segment; the stopping item when the tag stands at the edge, else NULL.
POSITION EdgeStop(CItems& list, POSITION tagPos, bool forward, bool& atEdge)
{
    const CSegment& tag = list.GetAt(tagPos);
    atEdge = false;
    POSITION pos = tagPos;
    forward ? (void)list.GetNext(pos) : (void)list.GetPrev(pos);
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& seg = forward ? list.GetNext(pos) : list.GetPrev(pos);
        // Text is tested before the segment number, so blanks and bullets of a neighbouring
        // segment are passed over as well and do not count as an edge.
        if (IsVisibleText(seg)) {
            if (!IsAllBlanksOrBullets(seg.m_strText))
                return NULL;
            continue;
        }
        if (OfTagSegment(seg, tag) && (seg.m_dwFlags & 0x3000008) == 0)
            continue;
        atEdge = true;
        return here;
    }
    // Running off the list leaves atEdge false: an edge needs an item to stop at.
    return NULL;
}

// Trims the nearest text alone, and gives up at another segment, a paragraph or page break item,
// or an empty tag that is still visible.
void TrimNextTo(CItems& list, POSITION from, const CSegment& tag, bool backward)
{
    for (POSITION pos = from; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = backward ? list.GetPrev(pos) : list.GetNext(pos);
        if (!OfTagSegment(seg, tag) || (seg.m_dwFlags & (SEG_PARA | SEG_PAGEBREAK)) != 0
            || IsVisibleEmptyTag(seg.m_dwFlags))
            return;
        if (IsVisibleText(seg)) {
            backward ? SplitTrailingBlanks(list, here) : SplitLeadingBlanks(list, here);
            return;
        }
    }
}

} // namespace

void HideEnclosingTags(CItems& list)
{
    POSITION lastText = NULL;
    const CSegment* prev = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetNext(pos);
        if ((seg.m_dwFlags & (SEG_FNPARA | SEG_SUBFLOW)) != 0 && !IsRelocationMarker(seg.m_dwFlags))
            seg.m_dwFlags |= SEG_HIDDEN;
        if (StartsSegment(seg, prev)) {
            const bool hasPrevious = lastText != NULL;
            const LONG previous = hasPrevious ? list.GetAt(lastText).m_nSegNum : 0;
            EnclosingScan scan(list);
            // The scan starts right behind the last text, not at the item that began the segment.
            // Closings between the two then show up as dangling and openings there as leading.
            const POSITION dangling = scan.Run(hasPrevious ? After(list, lastText) : here);
            if (dangling != NULL && hasPrevious) {
                // A dangling closing belongs to the text before it, so it and the items in front
                // of it get that segment's number back. The walk ends at lastText at the latest,
                // which carries this number itself.
                for (POSITION back = dangling; back != NULL;) {
                    CSegment& item = list.GetPrev(back);
                    if (item.m_nSegNum == previous)
                        break;
                    item.m_nSegNum = previous;
                }
            }
        }
        if (IsVisibleText(seg))
            lastText = here;
        prev = &seg;
    }
}

void HideEdgeTags(CItems& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& tag = list.GetNext(pos);
        if (!IsEmptyTag(tag.m_dwFlags))
            continue;
        // A marker tag is left alone as long as its paragraph has other content. Once it stands
        // alone, the blanks around it are hidden and it is treated like other empty tags.
        if (IsMarkerTag(tag)) {
            if (!StandsAlone(list, here))
                continue;
            HideBlanksAround(list, here);
        }
        bool atEdge = false;
        POSITION stop = EdgeStop(list, here, true, atEdge);
        if (atEdge) {
            // The flag is set before the trim because the walk back can meet this very tag, and it
            // would stop at a visible empty tag.
            tag.m_dwFlags |= SEG_HIDDEN;
            TrimNextTo(list, Before(list, stop), tag, true);
        }
        stop = EdgeStop(list, here, false, atEdge);
        if (atEdge) {
            tag.m_dwFlags |= SEG_HIDDEN;
            TrimNextTo(list, After(list, stop), tag, false);
        }
    }
}

} // namespace otfbuild
