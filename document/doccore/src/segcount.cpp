// Counting segments, finding their first items, segment types, and the
// word counts and statistics of the data records.
#include "document/k63cmndoc.h"

#include "document/matchwordstats.h"
#include "textcore/segnav.h"
#include "textcore/wordcount.h"

namespace {

// Both bits are tested in one comparison: 0x20 must be set and 0x20000000 clear, so an item with
// flags 0x20000020 fails just as one with neither bit does.
bool IsTextItem(const CSegment& seg)
{
    return (seg.m_dwFlags & 0x20000020) == 0x20;
}

} // namespace

long CK63CmnDoc::CalcNumSegments(CList<CSegment, CSegment&>& list, long* pCount)
{
    const long nCount = CountSegments(list);
    if (pCount != NULL)
        *pCount = nCount;
    return nCount;
}

// Counts runs of equal segment numbers among the text items, not distinct numbers: 0, 0, 1, 1, 2
// gives 3, and 1, 2, 1 gives 3 as well. Number 0 counts like any other.
long CountSegments(CList<CSegment, CSegment&>& list)
{
    long nCount = 0;
    // nPrevious starts at 0, so without this flag a first run numbered 0 would be missed.
    bool bFirst = true;
    LONG nPrevious = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        // Skipped items leave nPrevious alone, so a tag between two texts of one segment does not
        // split the run.
        if (!IsTextItem(seg))
            continue;
        if (bFirst || seg.m_nSegNum != nPrevious)
            ++nCount;
        bFirst = false;
        nPrevious = seg.m_nSegNum;
    }
    return nCount;
}

// The first nonzero number from pos onwards picks the segment; items numbered 0 before it are
// passed over, even when they hold text. After that any other number, 0 included, ends the search.
int CK63CmnDoc::HasSegmentText(CList<CSegment, CSegment&>& list, POSITION pos)
{
    LONG nSeg = 0;
    while (pos != NULL) {
        const CSegment& seg = list.GetNext(pos);
        if (nSeg == 0) {
            nSeg = seg.m_nSegNum;
            if (nSeg == 0)
                continue;
        } else if (seg.m_nSegNum != nSeg) {
            return 0;
        }
        if ((seg.m_dwFlags & SEG_TEXT) && !seg.m_strText.IsEmpty())
            return 1;
    }
    return 0;
}

// Afterwards each record from 1 to m_nSourceSegs holds the position of its segment's first item in
// either list, or NULL. The array only grows here: 3 segments need size 5, indexes 0 to 4.
void CK63CmnDoc::BuidSegPositions()
{
    if (m_SegDataArr.GetSize() < m_nSourceSegs + 2)
        m_SegDataArr.SetSize(m_nSourceSegs + 2, -1);
    // Cleared first, since a segment absent from a list would otherwise keep a position from an
    // earlier state of it.
    for (long i = 1; i <= m_nSourceSegs; ++i) {
        CSegData& data = const_cast<CSegData&>(m_SegDataArr.ElementAt(static_cast<int>(i)));
        data.m_posSource = NULL;
        data.m_posTrans = NULL;
    }
    auto walk = [this](CUndoSegList& list, POSITION CSegData::*member) {
        bool bFirst = true;
        LONG nPrevious = 0;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            const CSegment& seg = list.GetNext(pos);
            // A run starts at its first item of whatever kind, tags included. If a number comes
            // back later in the list, the later run overwrites the position.
            if (bFirst || seg.m_nSegNum != nPrevious) {
                // Keeps the index inside the records cleared above; items numbered 0 or beyond the
                // source count get no record.
                if (seg.m_nSegNum > 0 && seg.m_nSegNum <= m_nSourceSegs)
                    const_cast<CSegData&>(m_SegDataArr.ElementAt(seg.m_nSegNum)).*member = here;
            }
            bFirst = false;
            nPrevious = seg.m_nSegNum;
        }
    };
    walk(m_SourceSegList, &CSegData::m_posSource);
    walk(m_TranSegList, &CSegData::m_posTrans);
}

// The type of nSeg is read from the segment before it, which must start with an item that has
// 0x10000 set and 0x80000000 clear. On failure type is left empty.
int CK63CmnDoc::GetSegmentType(long nSeg, POSITION hint, CUString& type)
{
    type.Empty();
    POSITION pos = FindSegment(m_SourceSegList, hint, nSeg - 1);
    if (pos == NULL)
        return 0;
    const CSegment& mark = m_SourceSegList.GetAt(pos);
    if ((mark.m_dwFlags & 0x10000) == 0 || (mark.m_dwFlags & 0x80000000))
        return 0;
    while (pos != NULL) {
        const CSegment& seg = m_SourceSegList.GetNext(pos);
        if (seg.m_nSegNum != nSeg - 1)
            return 0;
        if (!(seg.m_dwFlags & SEG_TEXT))
            continue;
        // Only the first text item decides, and it must match exactly.
        if (seg.m_strText == u"K" || seg.m_strText == u"$") {
            type = seg.m_strText;
            return 1;
        }
        return 0;
    }
    return 0;
}

// Both counts stay in the record, so switching m_bUseAltWordCounts needs no recount.
int CK63CmnDoc::GetSegmentWordCount(const CSegData& data) const
{
    return static_cast<int>(m_bUseAltWordCounts ? data.m_dwAltWords : data.m_dwWords);
}

// Relies on m_posSource being current, so BuidSegPositions has to run first. A segment without a
// source position gets zero words and is still marked as counted.
void CK63CmnDoc::UpdateSegmentWordCounts(long nSeg)
{
    CSegData& data = const_cast<CSegData&>(m_SegDataArr.ElementAt(static_cast<int>(nSeg)));
    int nWords = 0;
    int nAltWords = 0;
    if (data.m_posSource != NULL)
        ::CountWords(m_SourceSegList, data.m_posSource, m_strSourceLang, m_nSourceCP, &nWords, &nAltWords);
    data.m_dwWords = static_cast<DWORD>(nWords);
    data.m_dwAltWords = static_cast<DWORD>(nAltWords);
    data.m_nFlags |= SD_COUNTED;
}

// The order matters: the segment count sizes the array, and the positions must be set before words
// are counted from them.
int CK63CmnDoc::CountWords()
{
    CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    m_SegDataArr.SetSize(m_nSourceSegs + 2, -1);
    BuidSegPositions();
    int nTotal = 0;
    for (long i = 1; i <= m_nSourceSegs; ++i) {
        UpdateSegmentWordCounts(i);
        nTotal += GetSegmentWordCount(m_SegDataArr.ElementAt(static_cast<int>(i)));
    }
    return nTotal;
}

// Counts words only for records not yet marked SD_COUNTED, and rebuilds the positions at most
// once, when the first such record turns up.
void CK63CmnDoc::GetStatistics(long& noMatch, long& fuzzy, long& full, long& translated)
{
    CMatchWordStats stats(1);
    stats.SetFuzBand(1, 0.0, 99.0);
    m_SegDataArr.SetSize(m_nSourceSegs + 2, -1);
    bool bPositions = false;
    for (long i = 1; i <= m_nSourceSegs; ++i) {
        if ((m_SegDataArr.ElementAt(static_cast<int>(i)).m_nFlags & SD_COUNTED) == 0) {
            if (!bPositions)
                BuidSegPositions();
            bPositions = true;
            UpdateSegmentWordCounts(i);
        }
        const CSegData& data = m_SegDataArr.ElementAt(static_cast<int>(i));
        stats.AddStats(data.m_dScore, GetSegmentWordCount(data), (data.m_nFlags & SD_ACCEPTED) != 0, 0);
    }
    noMatch = stats.GetNoMatchCount();
    fuzzy = stats.GetFuzBandCount(1);
    full = stats.Get100MatchCount();
    translated = stats.GetTranslatedCount();
}
