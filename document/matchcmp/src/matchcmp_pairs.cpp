// Pairing the AutoMatch items where the document and the stored source
// differ (found with the word difference), and finding the paired values in
// the stored translation.
#include "document/matchcmp.h"

#include "document/segdiff.h"
#include "textcore/segflags.h"
#include "textcore/undoseglist.h"

namespace {

// One side's walk over a marked list of the word difference.
class MarkedWalk {
public:
    explicit MarkedWalk(CUndoSegList& list) : m_list(list), m_pos(list.GetHeadPosition()) {}

    // Moves on to the next changed text item at which an item may be looked
    // for; false when the list is exhausted.
    bool Step()
    {
        m_current = NULL;
        while (m_pos != NULL) {
            const POSITION at = m_pos;
            const CSegment& seg = m_list.GetNext(m_pos);
            if (m_pos == NULL)
                return false; // only items that another follows are examined
            // The numbered tags of the marked list carry the difference: an opening one sets the
            // state to its tag id for the text that follows, a closing one sets it back to 0.
            if (seg.m_dwFlags & SEG_NUMBERED) {
                m_state = (seg.m_dwFlags & SEG_CLOSING) ? 0 : seg.m_nTagId;
                continue;
            }
            const int length = seg.m_strText.GetLength();
            if (m_state == 0) {
                // Only unchanged text at the head of the list sets the search start; later
                // unchanged text leaves it as it was, so an item that begins before a change and
                // runs into it is still found.
                if (at == m_list.GetHeadPosition())
                    m_scan = m_offset;
            } else if (m_state == SEGDIFF_CHANGED) {
                if (m_scan < 0)
                    m_scan = m_offset;
                // The last pair may have ended inside this item or beyond it. The search resumes
                // at that end if it lies in the item; otherwise only the item's length is counted.
                if (m_scan < m_lastEnd) {
                    if (m_lastEnd <= m_offset + length) {
                        m_scan = m_lastEnd;
                        m_current = at;
                        return true;
                    }
                } else {
                    m_current = at;
                    return true;
                }
            } else {
                m_scan = -1;
            }
            m_offset += length;
        }
        return false;
    }

    // Past the item the step ended at.
    void Advance()
    {
        // Step returns before it counts the item's length, so that Offset is the item's start
        // while pairs are sought; the length is added here.
        if (m_current != NULL)
            m_offset += m_list.GetAt(m_current).m_strText.GetLength();
    }

    void MovePast(int end)
    {
        m_scan = end;
        m_lastEnd = end;
    }

    int Scan() const { return m_scan; }
    int Offset() const { return m_offset; }

private:
    CUndoSegList& m_list;
    POSITION m_pos;
    POSITION m_current = NULL;
    int m_offset = 0;  // of the current text item in the joined text
    int m_scan = -1;   // where items are looked for; -1 none
    int m_lastEnd = 0; // end of the last pair
    LONG m_state = 0;
};

// The first item from offset from on that ends after minEnd.
CAMFormatHolder ItemEndingAfter(HAMLOCALE hLocale, const CUString& text, int from, int minEnd, int& start, int& end)
{
    const WCHAR* s = text;
    // A start of -1 finds nothing. Items that end at or before minEnd lie in front of the changed
    // text and are passed over: in "Page 7 of 30" with from 0 and minEnd 10, the 7 at 5 to 6 is
    // skipped and the 30 at 10 to 12 is returned.
    for (int pos = from; pos >= 0 && pos < text.GetLength();) {
        int itemStart = 0, length = 0;
        CAMFormatHolder item(AMParseString(hLocale, s + pos, itemStart, length));
        if (!item || length <= 0)
            return nullptr;
        start = pos + itemStart;
        end = start + length;
        if (end > minEnd)
            return item;
        pos = end;
    }
    return nullptr;
}

} // namespace

CMatchCmp::CMatchCmp() = default;

CMatchCmp::~CMatchCmp()
{
    // Drops the pairs only; the locale handles stay as they are until TidyAMLocales.
    TidyMatchSegments();
}

void CMatchCmp::InitialiseAMLocales(CString src, HAMLOCALE& hSrc, CString tgt, HAMLOCALE& hTgt, int bDateTime,
                                    int bNumeric, int bAcronym)
{
    AMInitialiseLocales(src, hSrc, tgt, hTgt, bDateTime, bNumeric, bAcronym);
    m_hSrc = hSrc;
    m_hTgt = hTgt;
}

void CMatchCmp::TidyAMLocales(HAMLOCALE& hSrc, HAMLOCALE& hTgt)
{
    ::TidyAMLocales(hSrc, hTgt);
    m_hSrc = m_hTgt = nullptr;
}

void CMatchCmp::TidyMatchSegments()
{
    m_tranPairs.clear();
    m_sourcePairs.clear();
}

int CMatchCmp::CompareMatchSegments(CSegItemList* document, CSegItemList* storedSource, CString language,
                                    long codePage, double /*score*/)
{
    if (m_hSrc == nullptr || m_hTgt == nullptr || document == nullptr || storedSource == nullptr)
        return 0;
    m_tranPairs.clear();
    m_sourcePairs.clear();
    // Only the pointers are kept: the stored source must outlive GenerateNewTMSrcMatch, which
    // copies from it.
    m_pDocument = document;
    m_pStoredSource = storedSource;

    const CUString d = document->GetJoinedText();
    const CUString s = storedSource->GetJoinedText();
    CSegDiff diff(d, s, language, codePage);
    CUndoSegList markedDoc, markedSrc;
    diff.display_script(markedDoc, markedSrc);

    MarkedWalk wd(markedDoc), ws(markedSrc);
    // Both walks move in step, so the first changed item of the document is set against the first
    // of the stored source, and so on; the side that runs out first ends the comparison.
    while (wd.Step() && ws.Step()) {
        for (;;) {
            int dStart = 0, dEnd = 0, sStart = 0, sEnd = 0;
            CAMFormatHolder dItem = ItemEndingAfter(m_hSrc, d, wd.Scan(), wd.Offset(), dStart, dEnd);
            if (!dItem)
                break;
            CAMFormatHolder sItem = ItemEndingAfter(m_hSrc, s, ws.Scan(), ws.Offset(), sStart, sEnd);
            if (!sItem || !IsAutoMatchPair(dItem.get(), sItem.get()))
                break;
            // The offsets count in the joined texts. For "Page 12" against "Page 7" the pair holds
            // 5 to 7 and 5 to 6. MovePast then makes the next round look behind this pair, which
            // keeps the ranges in the rising order that BuildNewTMItem needs.
            m_sourcePairs.push_back({dStart, dEnd, sStart, sEnd, std::move(dItem), std::move(sItem)});
            wd.MovePast(dEnd);
            ws.MovePast(sEnd);
        }
        wd.Advance();
        ws.Advance();
    }
    return m_sourcePairs.empty() ? 0 : 1;
}

int CMatchCmp::FindTranMatchSegments(CSegItemList* storedTranslation)
{
    if (m_hSrc == nullptr || m_hTgt == nullptr || storedTranslation == nullptr)
        return 0;
    m_tranPairs.clear();
    m_pStoredTranslation = storedTranslation;
    const CUString t = storedTranslation->GetJoinedText();
    const WCHAR* text = t;
    std::vector<bool> used(m_sourcePairs.size(), false);
    for (int pos = 0; pos < t.GetLength();) {
        int start = 0, length = 0;
        CAMFormatHolder item(AMParseString(m_hTgt, text + pos, start, length));
        if (!item || length <= 0)
            break;
        start += pos;
        for (size_t k = 0; k < m_sourcePairs.size(); ++k) {
            // A source pair serves one value of the translation, so a second equal value stays as
            // stored. A pair whose value is not found gets no entry here and is later left
            // unadapted in the source as well.
            if (used[k] || !IsEqualMatchPair(item.get(), m_sourcePairs[k].srcItem.get(), nullptr))
                continue;
            used[k] = true;
            m_tranPairs.push_back({start, start + length, k, std::move(item)});
            break;
        }
        pos = start + length;
    }
    return m_tranPairs.empty() ? 0 : 1;
}
