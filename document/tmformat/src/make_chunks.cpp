// Cutting one segment into chunks: text runs, simple formatting, numbered
// inner tags, placeholders, and the items carried invisibly between them.
// Only tags that lie within the text span are numbered: a pair around the
// whole text is carried along but not written.
#include "chunk_helpers.h"
#include "textcore/segnav.h"

#include <algorithm>
#include <vector>

using namespace tmformat;

namespace {

// The items of the segment whose first item is at pos, in order.
std::vector<POSITION> SegmentItems(CSegmentList& list, POSITION pos)
{
    // The walk goes forward and stops at the first item of another segment number, so pos has to
    // be the segment's first item; items in front of it would be missed.
    std::vector<POSITION> items;
    if (pos == NULL)
        return items;
    const LONG segNum = list.GetAt(pos).m_nSegNum;
    while (pos != NULL && list.GetAt(pos).m_nSegNum == segNum) {
        items.push_back(pos);
        list.GetNext(pos);
    }
    return items;
}

bool SameTag(const CSegment& a, const CSegment& b)
{
    // The whole flag word is compared, so two tags that differ just in the hidden bit are
    // different tags. Their text is not compared.
    return a.m_nTagId == b.m_nTagId && a.m_dwFlags == b.m_dwFlags;
}

bool SameItem(const CSegment& a, const CSegment& b)
{
    return SameTag(a, b) && a.m_strText == b.m_strText;
}

// The group of the stand-alone item at items[index], as indexes first..last.
void WidenGroup(CSegmentList& list, const std::vector<POSITION>& items, size_t index,
                CSegmentList* otherList, int mode, size_t& first, size_t& last)
{
    first = last = index;
    if (otherList == nullptr || (mode & TMF_NO_GROUP_WIDENING))
        return;
    POSITION gFirst, gLast;
    FindSingleGroup(list, items[index], gFirst, gLast, 0, 0);
    auto indexOf = [&](POSITION p, size_t fallback) {
        auto it = std::find(items.begin(), items.end(), p);
        return it == items.end() ? fallback : static_cast<size_t>(it - items.begin());
    };
    size_t wFirst = indexOf(gFirst, index);
    size_t wLast = indexOf(gLast, index);

    // Keep only what the other side has around its twin of the item.
    const CSegment& item = list.GetAt(items[index]);
    // The twin is the first item of the other list with the same segment number, tag id, flags and
    // text. An item with tag id 0 gets no twin and skips the widening below.
    POSITION twin = NULL;
    if (item.m_nTagId != 0) {
        for (POSITION p = otherList->GetHeadPosition(); p != NULL;) {
            POSITION at = p;
            const CSegment& o = otherList->GetNext(p);
            if (o.m_nSegNum == item.m_nSegNum && SameItem(o, item)) {
                twin = at;
                break;
            }
        }
    }
    if (twin != NULL) {
        POSITION o = twin;
        // Each side grows one item at a time, in step on both lists, and stops at the first
        // difference. If FindSingleGroup gives a, X, b here and the other side has a, X, c, the
        // group of X becomes a, X.
        while (first > wFirst) {
            otherList->GetPrev(o);
            if (o == NULL || !SameItem(otherList->GetAt(o), list.GetAt(items[first - 1])))
                break;
            --first;
        }
        o = twin;
        while (last < wLast) {
            otherList->GetNext(o);
            if (o == NULL || !SameItem(otherList->GetAt(o), list.GetAt(items[last + 1])))
                break;
            ++last;
        }
    }

    // A pair right around the group (past one empty tag) belongs to it.
    auto steppable = [&](size_t i) {
        const CSegment& s = list.GetAt(items[i]);
        return (s.m_dwFlags & SEG_TEXT) == 0 && s.m_strText.IsEmpty();
    };
    // A surrounding pair needs a neighbour on both sides; without this test first - 1 would wrap
    // round at 0.
    if (first == 0 || last + 1 >= items.size())
        return;
    size_t before = first - 1;
    size_t after = last + 1;
    if (steppable(before) && before > 0)
        --before;
    if (steppable(after) && after + 1 < items.size())
        ++after;
    const CSegment& b = list.GetAt(items[before]);
    const CSegment& a = list.GetAt(items[after]);
    // The two ends must be an opening and a closing with the same non-zero tag id. For open 5, X,
    // close 5 with X at index 1, the group grows from 1..1 to 0..2.
    if (b.m_nTagId != 0 && b.m_nTagId == a.m_nTagId && !(b.m_dwFlags & SEG_CLOSING)
        && (a.m_dwFlags & SEG_CLOSING) && !(b.m_dwFlags & SEG_TEXT) && !(a.m_dwFlags & SEG_TEXT)) {
        first = before;
        last = after;
    }
}

// Takes the items out of earlier chunks; a chunk left empty goes.
void TakeOutOfChunks(CChunkList& chunks, const std::vector<POSITION>& taken)
{
    // A group can reach back over items that MakeChunkList has already put into chunks. Taking
    // them out first keeps an item from being in two chunks.
    auto drop = [&](std::vector<POSITION>& v) {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](POSITION p) { return std::find(taken.begin(), taken.end(), p) != taken.end(); }),
                v.end());
    };
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        CChunk& c = chunks.GetNext(pos);
        drop(c.m_before);
        drop(c.m_items);
        drop(c.m_after);
        if (c.m_before.empty() && c.m_items.empty() && c.m_after.empty())
            chunks.RemoveAt(at);
    }
}

void CarryInvisibly(CChunkList& chunks, POSITION item)
{
    // Neighbouring carried items gather in one invisible chunk in their order; MergeCarriedItems
    // looks at one chunk on each side of a text and relies on that.
    if (!chunks.IsEmpty() && chunks.GetTail().IsInvisible()) {
        chunks.GetTail().m_items.push_back(item);
        return;
    }
    CChunk c;
    c.m_items.push_back(item);
    chunks.AddTail(c);
}

// Number of the other side's placeholder whose items match these pairwise.
LONG PairedPlaceholder(CSegmentList& list, const std::vector<POSITION>& items, CSegmentList& otherList,
                       CChunkList& other)
{
    for (POSITION pos = other.GetHeadPosition(); pos != NULL;) {
        const CChunk& c = other.GetNext(pos);
        if (c.m_dwKind != CHUNK_PLACEHOLDER || c.m_items.size() != items.size())
            continue;
        bool equal = true;
        for (size_t i = 0; i < items.size() && equal; ++i)
            equal = SameTag(list.GetAt(items[i]), otherList.GetAt(c.m_items[i]));
        if (equal)
            return c.m_nId;
    }
    return 0;
}

// The first chunk of the other side that holds a tag like this one.
const CChunk* OtherChunkWithTag(CSegmentList& otherList, CChunkList& other, const CSegment& tag,
                                DWORD kind = 0xFFFFFFFF)
{
    for (POSITION pos = other.GetHeadPosition(); pos != NULL;) {
        const CChunk& c = other.GetNext(pos);
        if (kind != 0xFFFFFFFF && c.m_dwKind != kind)
            continue;
        for (POSITION p : c.m_items)
            if (SameTag(otherList.GetAt(p), tag))
                return &c;
    }
    return nullptr;
}

// Text chunks take the invisible chunks on either side into their carried
// items.
void MergeCarriedItems(CChunkList& chunks)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        CChunk& c = chunks.GetNext(pos);
        if (!c.IsText())
            continue;
        POSITION prev = at;
        chunks.GetPrev(prev);
        // The chunk in front is taken in just when a numbered tag comes somewhere before it. With
        // open 1, invisible, text the invisible items move to the text's m_before; with invisible,
        // text they stay a chunk of their own at the head.
        if (prev != NULL && prev != chunks.GetHeadPosition() && chunks.GetAt(prev).IsInvisible()) {
            bool numberedBefore = false;
            POSITION q = prev;
            chunks.GetPrev(q);
            for (; q != NULL;)
                if (chunks.GetPrev(q).IsNumberedTag())
                    numberedBefore = true;
            if (numberedBefore) {
                CChunk& inv = chunks.GetAt(prev);
                c.m_before.insert(c.m_before.begin(), inv.m_items.begin(), inv.m_items.end());
                chunks.RemoveAt(prev);
            }
        }
        POSITION next = at;
        chunks.GetNext(next);
        // An invisible tail chunk is left alone. Between two texts the first one takes the items
        // here, before the second looks back.
        if (next != NULL && next != chunks.GetTailPosition() && chunks.GetAt(next).IsInvisible()) {
            CChunk& inv = chunks.GetAt(next);
            c.m_after.insert(c.m_after.end(), inv.m_items.begin(), inv.m_items.end());
            // pos already stands on the chunk about to be removed and has to step past it first.
            pos = next;
            chunks.GetNext(pos);
            chunks.RemoveAt(next);
        }
    }
}

} // namespace

void CTMFormat::MakeChunkList(int mode)
{
    // The translation run can take its numbers from m_srcChunks, so the source has to be cut first
    // for the two sides to agree.
    if (mode & TMF_SOURCE)
        MakeChunkList(*m_pSrcList, m_posSrc, m_srcChunks, m_pTranList, &m_tranChunks, mode);
    else if (m_pTranList != nullptr)
        MakeChunkList(*m_pTranList, m_posTran, m_tranChunks, m_pSrcList, &m_srcChunks, mode);
}

void CTMFormat::MakeChunkList(CSegmentList& list, POSITION pos, CChunkList& chunks, CSegmentList* otherList,
                              CChunkList* otherChunks, int mode)
{
    const std::vector<POSITION> items = SegmentItems(list, pos);
    if (items.empty())
        return;

    // Survey.
    if (mode & TMF_SOURCE)
        m_bHasType = GetSegmentType(list, pos, m_strType);
    // The first and last visible text bound the span that decides which tags get numbers. Without
    // visible text both stay NULL, no tag counts as inside, and the paragraph break below does not
    // happen.
    POSITION firstText = NULL, lastText = NULL;
    for (POSITION p : items)
        if (IsVisibleText(list.GetAt(p).m_dwFlags)) {
            if (firstText == NULL)
                firstText = p;
            lastText = p;
        }
    const LONG textPara = firstText != NULL ? list.GetAt(firstText).m_nPara : 0;

    const bool pairing = (mode & TMF_TRANSLATION) && otherChunks != nullptr && !m_bIndependentNumbering;
    // Stack of numbers given to openings and still waiting for their closing; numbers taken from a
    // twin are not pushed.
    std::vector<LONG> openNumbers;
    bool firstPassed = false, lastPassed = false, inside = false;

    size_t i = 0;
    for (; i < items.size(); ++i) {
        const POSITION p = items[i];
        const CSegment& seg = list.GetAt(p);
        // Both ends of the text have to be passed, otherwise an item of another paragraph in front
        // of or between the texts would cut the segment short.
        if (firstPassed && lastPassed && seg.m_nPara != textPara)
            break;

        if (IsVisibleText(seg.m_dwFlags)) {
            CChunk c;
            c.m_dwKind = CHUNK_TEXT;
            c.m_items.push_back(p);
            chunks.AddTail(c);
            if (p == firstText) {
                firstPassed = true;
                inside = true;
            }
            if (p == lastText) {
                lastPassed = true;
                inside = false;
            }
            continue;
        }

        if (IsGroupStart(seg.m_dwFlags)) {
            size_t gFirst, gLast;
            WidenGroup(list, items, i, otherList, mode, gFirst, gLast);
            std::vector<POSITION> group(items.begin() + gFirst, items.begin() + gLast + 1);
            TakeOutOfChunks(chunks, group);
            CChunk c;
            c.m_dwKind = CHUNK_PLACEHOLDER;
            c.m_items = group;
            if (pairing)
                c.m_nId = PairedPlaceholder(list, group, *otherList, *otherChunks);
            if (c.m_nId == 0)
                c.m_nId = ++m_nTagCounter;
            chunks.AddTail(c);
            for (POSITION g : group) {
                if (g == firstText)
                    firstPassed = true;
                if (g == lastText)
                    lastPassed = true;
            }
            // Items the group took from further on are skipped, as they are in the chunk already.
            i = std::max(i, gLast);
            continue;
        }

        int straddle = 0;
        if (IsSimpleFormattingItem(seg)) {
            if (IsOrphanTag(list, p, firstText, lastText, mode, straddle))
                continue; // an unpaired B/I/U is dropped
            CChunk c;
            c.m_dwKind = (seg.m_dwFlags & FORMAT_BITS) | (seg.m_dwFlags & SEG_CLOSING);
            c.m_items.push_back(p);
            chunks.AddTail(c);
            continue;
        }

        if (IsInnerTagCandidate(seg.m_dwFlags)) {
            const int orphan = IsOrphanTag(list, p, firstText, lastText, mode, straddle);
            // An opening in front of the first text whose closing lies between the texts starts
            // the inside early, so tags between it and the text are numbered too. In open A, text
            // 1, close A, text 2 tag A gets a number; in open A, text 1, text 2, close A it is
            // carried invisibly unless the other side shows it.
            if (!firstPassed && !orphan && straddle)
                inside = true;
            if (lastPassed && !straddle)
                inside = false;
            const DWORD kind = CHUNK_NUMBERED | (seg.m_dwFlags & SEG_CLOSING);
            bool numbered = false;
            if (otherChunks != nullptr && otherList != nullptr) {
                // A tag that the other side already shows is numbered here even outside the span,
                // and even when empty tags are skipped.
                const CChunk* twin = OtherChunkWithTag(*otherList, *otherChunks, seg);
                numbered = twin != nullptr && twin->m_bInclude && twin->IsVisible();
            }
            const bool emptySkipped = (mode & TMF_SKIP_EMPTY_TAGS) && seg.m_strText.IsEmpty();
            if (!numbered && !emptySkipped)
                numbered = inside || (lastPassed && straddle);
            if (numbered) {
                CChunk c;
                c.m_dwKind = kind;
                c.m_bOrphan = orphan;
                c.m_bInclude = (seg.m_dwFlags & SEG_HIDDEN) ? 0 : 1;
                c.m_items.push_back(p);
                if (pairing) {
                    if (const CChunk* twin = OtherChunkWithTag(*otherList, *otherChunks, seg, kind))
                        c.m_nId = twin->m_nId;
                }
                if (c.m_nId == 0) {
                    // Without a number from a twin an opening takes a new one and a closing pops
                    // the latest open one, which relies on proper nesting: openings 1 and 2 are
                    // closed as 2, then 1. A closing with nothing open gets a number of its own.
                    if (c.IsOpening()) {
                        c.m_nId = ++m_nTagCounter;
                        openNumbers.push_back(c.m_nId);
                    } else if (!openNumbers.empty()) {
                        c.m_nId = openNumbers.back();
                        openNumbers.pop_back();
                    } else {
                        c.m_nId = ++m_nTagCounter;
                    }
                }
                chunks.AddTail(c);
                continue;
            }
        }

        CarryInvisibly(chunks, p);
    }

    // Items behind the text's paragraph.
    for (; i < items.size(); ++i) {
        // A text tail takes no further items; the first of them opens a chunk and the rest join
        // it. Behind a tag they are appended, so the tag stays the chunk's first item.
        if (!chunks.IsEmpty() && !chunks.GetTail().IsText())
            chunks.GetTail().m_items.push_back(items[i]);
        else {
            CChunk c;
            c.m_items.push_back(items[i]);
            chunks.AddTail(c);
        }
    }

    MergeCarriedItems(chunks);
}

int CTMFormat::IsOrphanTag(CSegmentList& list, POSITION pos, POSITION firstText, POSITION lastText, int mode,
                           int& bStraddle)
{
    bStraddle = 0;
    const CSegment& tag = list.GetAt(pos);
    const bool simple = IsSimpleFormattingItem(tag);
    const bool forward = (tag.m_dwFlags & SEG_CLOSING) == 0;
    const DWORD formatBits = tag.m_dwFlags & FORMAT_BITS;

    bool firstPassed = false, lastPassed = false;
    // The walk goes forward from an opening and backward from a closing. Tags of the same
    // direction deepen it and opposite ones bring it back: from open 5 over open 6, close 6, close
    // 5 the depth runs 1, 2, 1, 0. Tag ids are not compared.
    int depth = 1;
    POSITION p = pos;
    for (;;) {
        if (forward)
            list.GetNext(p);
        else
            list.GetPrev(p);
        if (p == NULL)
            return 1;
        const CSegment& s = list.GetAt(p);
        if (s.m_nSegNum != tag.m_nSegNum)
            return 1;
        if (p == firstText)
            firstPassed = true;
        if (p == lastText)
            lastPassed = true;
        if ((mode & TMF_SKIP_EMPTY_TAGS) && (s.m_dwFlags & NOT_PAIRING_TAG) == 0 && s.m_strText.IsEmpty())
            continue;
        bool counts;
        // Simple formatting is balanced just against tags that share a format bit, so a bold pair
        // may overlap an italic one.
        if (simple)
            counts = (s.m_dwFlags & SEG_TEXT) == 0 && (s.m_dwFlags & formatBits) != 0;
        else
            counts = (s.m_dwFlags & NOT_PAIRING_TAG) == 0;
        if (!counts)
            continue;
        const bool opening = (s.m_dwFlags & SEG_CLOSING) == 0;
        depth += (opening == forward) ? 1 : -1;
        if (depth == 0)
            break;
    }
    // The pair straddles when the partner lies between the first and last text while the tag
    // itself lies outside them. With a single text item first and last are the same, so the result
    // is 0.
    bStraddle = forward ? (firstPassed && !lastPassed) : (lastPassed && !firstPassed);
    return 0;
}

int CTMFormat::GetSegmentType(CSegmentList& list, POSITION pos, CUString& type)
{
    type.Empty();
    if (pos == NULL)
        return 0;
    // The type stands in the segment numbered one lower, which must begin with an opening item
    // flagged SEG_FNPARA.
    const LONG segNum = list.GetAt(pos).m_nSegNum;
    POSITION prev = FindSegment(list, pos, segNum - 1);
    if (prev == NULL)
        return 0;
    const CSegment& first = list.GetAt(prev);
    if ((first.m_dwFlags & SEG_FNPARA) == 0 || (first.m_dwFlags & SEG_CLOSING) != 0)
        return 0;
    POSITION text = FirstTextPos(list, prev);
    // A text found in another segment does not count, so a previous segment without text yields no
    // type.
    if (text == NULL || list.GetAt(text).m_nSegNum != segNum - 1)
        return 0;
    const CUString& t = list.GetAt(text).m_strText;
    if (t == u"K" || t == u"$") {
        type = t;
        return 1;
    }
    return 0;
}
