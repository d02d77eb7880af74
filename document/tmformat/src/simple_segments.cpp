// Reduced forms of a segment for the matching code: the structure of its
// formatting, to tell whether a hit's formatting can be carried over.
#include "chunk_helpers.h"
#include "textcore/segnav.h"
#include "textcore/textclean.h"
#include "textcore/wordcount.h"

#include <map>
#include <vector>

using namespace tmformat;

namespace {

// Stand-alone groups are numbered from here, apart from the tags.
constexpr LONG FIRST_GROUP_NUMBER = 1001;

// Counts on a copy, so the caller's text stays as it is. CompareSimpleFormatting matches text runs
// by this count, not by their wording.
int TextWords(const CUString& text)
{
    CUString copy(text);
    return CountWords(ConvNBSpaceChars(copy, 1), 0);
}

// Every item gets paragraph 1 and segment 1, so the reduced list reads as one segment whatever
// numbers the source had.
CSegment SimpleItem(DWORD flags, LONG tagId, const CUString& text = CUString())
{
    CSegment seg;
    seg.m_nPara = 1;
    seg.m_nSegNum = 1;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tagId;
    seg.m_strText = text;
    return seg;
}

// B/I/U items with tag ID 0 count as tags here, but the two tests below leave them out, since they
// have no number to pair by.
bool IsTag(const CSegment& s)
{
    return (s.m_dwFlags & SEG_TEXT) == 0;
}

bool IsOpeningTag(const CSegment& s)
{
    return IsTag(s) && s.m_nTagId != 0 && (s.m_dwFlags & (SEG_CLOSING | SEG_STANDALONE)) == 0;
}

bool IsClosingTag(const CSegment& s)
{
    return IsTag(s) && s.m_nTagId != 0 && (s.m_dwFlags & SEG_CLOSING) != 0;
}

// The closing tag of the opening tag at index open (same tag ID, nesting
// counted), or -1.
int ClosingOf(const std::vector<CSegment>& v, int open)
{
    // Counts openings of the same ID met on the way. For <1><1></1></1> from index 0, index 1
    // raises it to 1, index 2 lowers it to 0 and index 3 is returned.
    int depth = 0;
    for (int i = open + 1; i < static_cast<int>(v.size()); ++i) {
        if (v[i].m_nTagId != v[open].m_nTagId)
            continue;
        if (IsOpeningTag(v[i]))
            ++depth;
        else if (IsClosingTag(v[i]) && depth-- == 0)
            return i;
    }
    return -1;
}

// Mirror of ClosingOf, walking backwards: closing tags raise the depth, and an opening tag met at
// depth 0 is the partner; -1 when there is none.
int OpeningOf(const std::vector<CSegment>& v, int close)
{
    int depth = 0;
    for (int i = close - 1; i >= 0; --i) {
        if (v[i].m_nTagId != v[close].m_nTagId)
            continue;
        if (IsClosingTag(v[i]))
            ++depth;
        else if (IsOpeningTag(v[i]) && depth-- == 0)
            return i;
    }
    return -1;
}

// Pass 2: the edges outside the text span go, except pairs reaching into it.
void TrimEdges(std::vector<CSegment>& v)
{
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        if (!IsTag(v[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    // Without text there is no span to trim to, so a list of tags alone stays whole.
    if (first < 0)
        return;
    int keepFrom = first;
    for (int i = 0; i < first; ++i)
        if (IsOpeningTag(v[i])) {
            const int c = ClosingOf(v, i);
            // The closing tag must lie strictly between the first and last text. In <1>a</1>b it
            // does, so <1> stays; in <1>a</1> it lies behind the last text, so the pair surrounds
            // everything and goes. With a single text item no position qualifies and only that
            // item is left.
            if (c > first && c < last) {
                keepFrom = i;
                break;
            }
        }
    int keepTo = last;
    for (int i = static_cast<int>(v.size()) - 1; i > last; --i)
        if (IsClosingTag(v[i])) {
            const int o = OpeningOf(v, i);
            if (o > first && o < last) {
                keepTo = i;
                break;
            }
        }
    v = std::vector<CSegment>(v.begin() + keepFrom, v.begin() + keepTo + 1);
}

// Pass 3: numbers from 1; repeated stand-alone items and directly nested
// pairs collapse.
void Renumber(std::vector<CSegment>& v)
{
    LONG next = 0;
    std::vector<bool> done(v.size(), false);
    std::vector<bool> removed(v.size(), false);
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        if (removed[i] || done[i] || !IsTag(v[i]) || v[i].m_nTagId == 0)
            continue;
        if (v[i].m_dwFlags & SEG_STANDALONE) {
            v[i].m_nTagId = ++next;
            // The followers' own numbers don't matter: adjacent groups 1001 and 1002 become one
            // item.
            for (int j = i + 1; j < static_cast<int>(v.size()) && (v[j].m_dwFlags & SEG_STANDALONE); ++j)
                removed[j] = true;
        } else if (IsOpeningTag(v[i])) {
            const int close = ClosingOf(v, i);
            int outer = i, outerClose = close;
            // An inner pair needs at least two items between the outer tags; a missing closing tag
            // (-1) skips the loop. For <1><2>a</2></1> the tags at 1 and 3 are removed, then 3 > 1
            // + 2 fails and the walk ends.
            while (outerClose > outer + 2) {
                const int inner = outer + 1;
                const int innerClose = outerClose - 1;
                if (!IsOpeningTag(v[inner]) || !IsClosingTag(v[innerClose]) || v[inner].m_nTagId != v[innerClose].m_nTagId
                    || ClosingOf(v, inner) != innerClose)
                    break;
                removed[inner] = removed[innerClose] = true;
                outer = inner;
                outerClose = innerClose;
            }
            const LONG number = ++next;
            v[i].m_nTagId = number;
            if (close >= 0) {
                v[close].m_nTagId = number;
                // The closing tag has its final number now, so the main loop must not number it
                // again when it gets there.
                done[close] = true;
            }
        } else {
            // Only a closing tag that no opening tag claimed gets here; it takes a number of its
            // own.
            v[i].m_nTagId = ++next;
        }
    }
    std::vector<CSegment> out;
    for (size_t i = 0; i < v.size(); ++i)
        if (!removed[i])
            out.push_back(v[i]);
    v.swap(out);
}

} // namespace

// Emptied text items stay in the list, so the tags keep their places between them. The source is
// not changed, and out is appended to, not cleared.
void CTMFormat::BuildNoTextTranslationSegList(CSegmentList& source, CSegmentList& out)
{
    for (POSITION pos = source.GetHeadPosition(); pos != NULL;) {
        CSegment seg = source.GetNext(pos);
        if (seg.m_dwFlags & SEG_TEXT)
            seg.m_strText.Empty();
        out.AddTail(seg);
    }
}

int CTMFormat::CompareSimpleFormatting(CSegmentList& a, CSegmentList& b)
{
    int textRuns = 0;
    for (POSITION pos = a.GetHeadPosition(); pos != NULL;)
        if (IsVisibleText(a.GetNext(pos).m_dwFlags))
            ++textRuns;
    if (textRuns == 1)
        return 1;

    POSITION pa = FirstTextPos(a, a.GetHeadPosition());
    POSITION pb = FirstTextPos(b, b.GetHeadPosition());
    const POSITION firstB = pb;
    if (pa == NULL)
        return 1;
    if (pb == NULL)
        return 0;
    // The first texts only align the two lists; their word counts are not compared.
    a.GetNext(pa);
    b.GetNext(pb);
    while (pa != NULL) {
        const CSegment& x = a.GetNext(pa);
        for (;;) {
            if (pb == NULL)
                return 0;
            const CSegment& y = b.GetNext(pb);
            if (IsVisibleText(x.m_dwFlags) && IsVisibleText(y.m_dwFlags)) {
                if (TextWords(x.m_strText) != TextWords(y.m_strText))
                    return 0;
                break;
            }
            // Tags match by flags alone; their numbers may differ between the lists.
            if (x.m_dwFlags == y.m_dwFlags)
                break;
            // Extra stand-alone items in B are passed over while x waits for its match; any other
            // mismatch ends the comparison.
            if ((y.m_dwFlags & SEG_STANDALONE) == 0)
                return 0;
        }
    }
    // B goes on: a closing tag there must not close what B opened in its text.
    for (POSITION rest = pb; rest != NULL;) {
        const CSegment& y = b.GetNext(rest);
        if (y.m_nTagId == 0 || (y.m_dwFlags & SEG_CLOSING) == 0)
            continue;
        for (POSITION q = firstB; q != NULL && q != pb;)
            if (b.GetNext(q).m_nTagId == y.m_nTagId)
                return 0;
    }
    return 1;
}

int CTMFormat::ConvertSLtoSimpleSL(CSegmentList& list, POSITION pos, CSegmentList& out, int bSkipEmptyTags)
{
    std::vector<CSegment> v;
    if (pos != NULL) {
        const LONG segNum = list.GetAt(pos).m_nSegNum;
        LONG groupNumber = FIRST_GROUP_NUMBER;
        LONG counter = 0;
        std::map<LONG, LONG> openByKey;
        const CSegment* prevTag = nullptr;
        for (POSITION p = pos; p != NULL && list.GetAt(p).m_nSegNum == segNum;) {
            POSITION at = p;
            const CSegment& s = list.GetNext(p);
            if (s.m_dwFlags & SEG_HIDDEN)
                continue;
            if (s.m_dwFlags & SEG_TEXT) {
                v.push_back(SimpleItem(SEG_TEXT, 0, s.m_strText));
            } else if (IsGroupStart(s.m_dwFlags)) {
                POSITION first, last;
                FindSingleGroup(list, at, first, last, 0, 0);
                v.push_back(SimpleItem(SEG_STANDALONE | SEG_NUMBERED, groupNumber++));
                // Continues behind the group's last item, so the whole group yields one
                // stand-alone item.
                p = last;
                list.GetNext(p);
            } else if (s.m_nTagId == 0 && (s.m_dwFlags & FORMAT_BITS)) {
                v.push_back(SimpleItem(s.m_dwFlags & (SEG_CLOSING | FORMAT_BITS), 0, s.m_strText));
            } else if (s.m_nTagId != 0 && !(bSkipEmptyTags && s.m_strText.IsEmpty())) {
                const DWORD fmt = s.m_dwFlags & FORMAT_BITS;
                // A plain tag that repeats the ID and direction of the previous plain tag adds
                // nothing. Text in between does not reset prevTag.
                if (fmt == 0 && prevTag != nullptr && prevTag->m_nTagId == s.m_nTagId
                    && (prevTag->m_dwFlags & SEG_CLOSING) == (s.m_dwFlags & SEG_CLOSING))
                    continue;
                // The key keeps a formatted tag apart from a plain one with the same ID: ID 5
                // gives 5 when plain, (5 + 1024) * 10 = 10290 when bold. Bold is tested first,
                // then italic, then underline.
                LONG key = s.m_nTagId;
                if (fmt & SEG_BOLD)
                    key = (s.m_nTagId + 0x400) * 10;
                else if (fmt & SEG_ITALIC)
                    key = (s.m_nTagId + 0x1000) * 100;
                else if (fmt & SEG_UNDERLINE)
                    key = (s.m_nTagId + 0x4000) * 1000;
                LONG number;
                if (s.m_dwFlags & SEG_CLOSING) {
                    // A closing tag takes the number of the latest opening tag with its key;
                    // without one it gets a fresh number and stays unpaired.
                    auto it = openByKey.find(key);
                    number = it != openByKey.end() ? it->second : ++counter;
                } else {
                    number = ++counter;
                    openByKey[key] = number;
                }
                v.push_back(SimpleItem(SEG_NUMBERED | (s.m_dwFlags & SEG_CLOSING), number));
                if (fmt == 0)
                    prevTag = &s;
            }
        }
    }
    // Trimming comes first, so that the final numbers run from 1 over the tags that are left. Both
    // passes accept an empty list, as when pos is NULL.
    TrimEdges(v);
    Renumber(v);
    int tags = 0;
    for (CSegment& seg : v) {
        if (IsTag(seg))
            ++tags;
        out.AddTail(seg);
    }
    return tags;
}
