// CXWordIndex: filing segments under their key words, and the tally of the
// segments that share key words with a segment.
#include "textcore/xwordindex.h"

#include "textcore/keywords.h"

#include <algorithm>
#include <vector>

namespace {

// The table size of the module's word tables (GetKeyList's too).
constexpr UINT kTallyHashSize = 101;

// nHits counts the filings met under the query's key words, which FindMatchingSegments holds
// against the number of keys.
struct Tally {
    long nSegment;
    unsigned short nHits;
};

// The visible text of the segment at pos. Items numbered 0 (the header of an
// exchange document) do not fix the segment: reading goes on into the first
// numbered segment.
CUString SegmentText(CList<CSegment, CSegment&>& list, POSITION pos)
{
    CUString text;
    long segNum = 0;
    while (pos != NULL) {
        const CSegment& seg = list.GetNext(pos);
        // Once a number is fixed, a later item numbered 0 ends the segment like any other
        // differing number.
        if (segNum == 0)
            segNum = seg.m_nSegNum;
        else if (seg.m_nSegNum != segNum)
            break;
        // An item without visible text adds nothing, but its number still helps to decide where
        // the segment ends.
        if (IsVisibleText(seg.m_dwFlags))
            text += seg.m_strText;
    }
    return text;
}

} // namespace

CXWordIndex::CXWordIndex() : m_entries(10), m_words(10)
{
}

CXWordIndex::~CXWordIndex()
{
    m_words.RemoveAll();
    m_entries.RemoveAll();
}

// Files the segment under each key word GetKeyList returns. Words under four characters become
// keys only when the text has no longer word, so a query made of short words meets only segments
// filed by short words.
void CXWordIndex::AddText(CUString& text, long segment, CString language, long codePage)
{
    CArray<CUString, CUString&> keys;
    const int n = GetKeyList(text, keys, language, codePage);
    for (int k = 0; k < n; ++k) {
        const CUString& key = keys.ElementAt(k);
        POSITION pos;
        // m_words holds positions into m_entries, so a new entry goes into the list first and its
        // position is then stored under the key.
        if (!m_words.Lookup(key, pos)) {
            CXWordEntry empty;
            pos = m_entries.AddTail(empty);
            m_words.SetAt(key, pos);
        }
        CXWordEntry& entry = m_entries.GetAt(pos);
        // m_nFilings is both the number of filings and the next free index, so it moves on only
        // after the write.
        entry.m_segments.SetAtGrow(entry.m_nFilings, segment);
        entry.m_nFilings++;
    }
}

// Tallies the segments filed under the key words of the text at pos, then gives those from
// firstSegment on in ascending order. Language and code page shape the keys, so they should be
// those used for filing.
long CXWordIndex::FindMatchingSegments(CList<CSegment, CSegment&>& list, POSITION pos, CString language,
                                       long codePage, long firstSegment, CArray<long, long>& result,
                                       int allWords)
{
    CUString text = SegmentText(list, pos);
    CArray<CUString, CUString&> keys;
    const int n = GetKeyList(text, keys, language, codePage);

    std::vector<Tally> tally;
    CMap<long, long, int, int> tallyIndex;
    tallyIndex.InitHashTable(kTallyHashSize);
    for (int k = 0; k < n; ++k) {
        POSITION entryPos;
        if (!m_words.Lookup(keys.ElementAt(k), entryPos))
            continue;
        CXWordEntry& entry = m_entries.GetAt(entryPos);
        for (int i = 0; i < entry.m_segments.GetSize(); ++i) {
            const long segment = entry.m_segments[i];
            int index;
            // The map gives the segment's index in tally, not a pointer, because push_back may
            // move the elements.
            if (tallyIndex.Lookup(segment, index)) {
                tally[index].nHits++;
            } else {
                tallyIndex.SetAt(segment, static_cast<int>(tally.size()));
                tally.push_back({segment, 1});
            }
        }
    }

    // Cleared before the early return, so a search without hits leaves no earlier result behind.
    result.RemoveAll();
    if (tally.empty())
        return 0;
    std::vector<Tally> kept;
    for (const Tally& t : tally) {
        // With three keys, a segment with two hits is kept only when allWords is 0.
        if (t.nSegment >= firstSegment && (!allWords || t.nHits >= n))
            kept.push_back(t);
    }
    std::sort(kept.begin(), kept.end(), [](const Tally& a, const Tally& b) { return a.nSegment < b.nSegment; });
    for (size_t i = 0; i < kept.size(); ++i)
        result.SetAtGrow(static_cast<int>(i), kept[i].nSegment);
    return static_cast<long>(kept.size());
}

// Both containers are emptied together, since a position left in m_words would lead to a removed
// entry.
void CXWordIndex::Reset()
{
    m_words.RemoveAll();
    m_entries.RemoveAll();
}
