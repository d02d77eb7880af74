// Inserting a hit, a machine translation or the source into one segment of
// the translation (the record it leaves; the items are the exchange code's,
// see cmndoc_insert.cpp), the format-paint bookkeeping, and the wrapper of
// auto-propagation.
#include "document/k63substdoc.h"

#include <vector>

#include "document/matchcmp.h"
#include "document/tmmatch.h"
#include "textcore/consistency.h"

// Puts a hit or the source into one translation segment and records score and flags to match, and
// starts propagation and tag repair. InsertIntoTranslation lets the CK63CmnDoc method change the
// items first and touches the record only if that succeeded; InconsistencySearchAndAutoCorrect
// repairs segments through the same path. AutoPropogate passes its input to the base class in the
// m_nProp members and reads the nearest changed segments back from them. FromMatch packs a memory
// match into the hit form whose score the insertion reads.
CTMSegData CTMSegData::FromMatch(const CClosestMatch& match, const CString& tmName)
{
    CTMSegData data;
    data.m_dwFirst = static_cast<DWORD>(match.m_nTID);
    data.m_dwSecond = match.m_bMemoryStyle;
    data.m_dwThird = static_cast<DWORD>(match.m_bIdentified);
    data.m_strTMName = tmName;
    data.m_strText = match.m_strTranslation;
    data.m_dScore = match.m_dScore;
    return data;
}

BOOL CK63SubstDoc::InsertIntoTranslation(CList<CSegment, CSegment&>& items, CArray<CTMSegData, CTMSegData&>& hits,
                                         int bNotFromTM, long nSeg, long nOther, int bKeepTranslated)
{
    if (items.IsEmpty())
        return FALSE;
    if (bNotFromTM && nSeg < 0)
        return FALSE; // the caret's segment is the views' to give
    // Happens before the outcome is known, so the selections are gone even if the insertion is
    // then refused.
    RemoveSelections(0);
    POSITION pos = NULL;
    // A failed insertion changes nothing and is reported as such.
    if (!CK63CmnDoc::InsertIntoTranslation(items, bNotFromTM, nSeg, nOther, bKeepTranslated, pos))
        return FALSE;
    // Also marks the other segments of the paragraph that now need format paint.
    const int fp = IsParaFmtPaintRequired(static_cast<int>(nSeg), NULL);
    // nOther names the segment in items and also serves as the index into hits. An empty array has
    // the upper bound -1, so every index lies beyond it.
    const bool beyondHits = nOther < 0 || nOther > hits.GetUpperBound();
    // A segment without a record gets a new one, and the array grows to reach its number.
    if (nSeg > m_SegDataArr.GetUpperBound()) {
        CSegData data;
        if (!bNotFromTM) {
            data.m_nFlags = SD_MATCHED | (fp ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0);
            data.m_dScore = beyondHits ? 0.0 : hits[static_cast<int>(nOther)].m_dScore;
        } else {
            data.m_nFlags = SD_EDITED | (fp ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0);
        }
        m_SegDataArr.SetAtGrow(static_cast<int>(nSeg), data);
        return TRUE;
    }
    CSegData& record = m_SegDataArr.WriteElementAt(static_cast<int>(nSeg));
    if (!bNotFromTM) {
        // Old bits are cleared before new ones are set, so a flag touched by both steps ends up
        // set.
        record.m_nFlags &= ~0x231D0;
        record.m_nFlags |= SD_MATCHED | (fp ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0);
        if (beyondHits) {
            record.m_dScore = 0.0;
        } else if (hits[static_cast<int>(nOther)].m_dScore == 0.0) {
            // A hit scored exactly 0.0 is taken as machine translation and rated by the penalty:
            // 15 gives 85.
            record.m_dScore = 100.0 - m_dMTPenalty;
            record.m_nFlags |= SD_MT;
        } else {
            record.m_dScore = hits[static_cast<int>(nOther)].m_dScore;
        }
    } else {
        record.m_nFlags &= ~0x3010;
        record.m_nFlags |= fp ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0;
        // If the translation's own text was kept, its match flag and score still describe it and
        // stay.
        if (!bKeepTranslated) {
            record.m_nFlags &= ~SD_MATCHED;
            record.m_dScore = 0.0;
        }
    }
    return TRUE;
}

void CK63SubstDoc::CheckFmtPaintRequired()
{
    // The positions handed over in the loop come from the records, so they are brought up to date
    // first.
    BuidSegPositions();
    for (long i = 1; i <= m_nSourceSegs && i < m_SegDataArr.GetSize(); ++i) {
        const CSegData& data = m_SegDataArr.ElementAt(static_cast<int>(i));
        const int fp = IsFmtPaintRequired(i, NULL, data.m_posSource, data.m_posTrans);
        const LONG both = SD_FMTPAINT | SD_FMTPAINTSEEN;
        // A record with neither flag and no need for one is not written at all. In every other
        // case both flags are cleared and set again together.
        if ((data.m_nFlags & both) || (fp && (data.m_nFlags & both) != both)) {
            CSegData& record = m_SegDataArr.WriteElementAt(static_cast<int>(i));
            record.m_nFlags &= ~both;
            if (fp)
                record.m_nFlags |= both;
        }
    }
}

long CK63SubstDoc::GetNumSegsFmtPaintReqd()
{
    // Counts the flags as they stand and compares nothing anew; CheckFmtPaintRequired brings them
    // up to date.
    long n = 0;
    for (int i = 0; i <= m_SegDataArr.GetUpperBound(); ++i) {
        if (m_SegDataArr.ElementAt(i).m_nFlags & SD_FMTPAINT)
            ++n;
    }
    return n;
}

BOOL CK63SubstDoc::AutoPropogate(long nSeg, int /*nArg*/)
{
    RemoveSelections(0);
    BuidSegPositions();
    m_nPropConfirmedSeg = nSeg;
    // Starting at 1 covers the segments before the confirmed one too, which the base class skips
    // itself.
    m_nPropFirstSeg = m_bAutoPropogateFromNext ? nSeg + 1 : 1;
    // 0 can stand for "none" because segment numbers start at 1.
    m_nPropNearestBefore = 0;
    m_nPropNearestAfter = 0;
    m_nPropState = 0;
    CK63CmnDoc::AutoPropogate();
    // Nothing was changed, so no check is run and no undo level is marked.
    if (m_nPropNearestBefore == 0 && m_nPropNearestAfter == 0)
        return FALSE;
    ConsistencyCheck(m_TranSegList);
    MarkUndoLevel();
    // Whether a changed segment is visible is the translation view's to say.
    return FALSE;
}

void CK63SubstDoc::AutoMatchText(CUString& text)
{
    // The locale handles are prepared from the language names first, since the next call works
    // with them. text is passed by reference and receives the result.
    AMInitialiseLocales(m_strSourceLang, m_hAMSrcLocale, m_strTargetLang, m_hAMTgtLocale, m_bTMUseAMDateTime,
                        m_bTMUseAMNumeric, m_bTMUseAMAcronym);
    AutoMatchString(m_hAMSrcLocale, m_hAMTgtLocale, text);
}

namespace {

// The first translation segment with a closing tag that does not close the
// tag opened last; 0 when every closing tag pairs.
long FirstUnbalancedSegment(CUndoSegList& list)
{
    // Works as a stack: the tag opened last must be closed first.
    std::vector<POSITION> open;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        // Items with any of these bits take no part in the pairing; what remains is an opening or
        // a closing tag.
        if (item.m_dwFlags & 0x420000A1)
            continue;
        if ((item.m_dwFlags & SEG_CLOSING) == 0) {
            open.push_back(here);
            continue;
        }
        if (open.empty())
            return item.m_nSegNum;
        // Refers to the list item, not to the stack entry, so it stays valid after the pop.
        const CSegment& opening = list.GetAt(open.back());
        open.pop_back();
        const DWORD ignored = SEG_CLOSING | SEG_HIDDEN | SEG_NOCOLOUR;
        // The flags of a pair must agree apart from the ignored ones, of which the closing bit
        // differs by nature. Tag ids count only if both are set: 2 and 0 pair, 2 and 3 do not.
        if (((opening.m_dwFlags ^ item.m_dwFlags) & ~ignored) != 0
            || (opening.m_nTagId != 0 && item.m_nTagId != 0 && opening.m_nTagId != item.m_nTagId))
            return item.m_nSegNum;
    }
    return 0;
}

} // namespace

void CK63SubstDoc::InconsistencySearchAndAutoCorrect()
{
    long previous = -1;
    for (;;) {
        const long bad = FirstUnbalancedSegment(m_TranSegList);
        // Finding the same segment twice in a row means the insertion did not cure it. Without
        // this test the loop would never end.
        if (bad == 0 || bad == previous)
            return;
        CArray<CTMSegData, CTMSegData&> noHits;
        // The source segment of the same number supplies the tags, and the last argument keeps the
        // translated text. The empty hit list is not read, as the items do not come from a memory.
        if (InsertIntoTranslation(m_SourceSegList, noHits, 1, bad, bad, 1)) {
            SetModifiedFlag(TRUE);
            ConsistencyCheck(m_TranSegList);
            UpdateAllViews(NULL, 0, NULL);
            MarkUndoLevel();
        }
        // Set after a failed insertion too, so that the next turn stops.
        previous = bad;
    }
}
