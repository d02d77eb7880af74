// Applying the translation memory to the whole document: the walk over the
// segments, putting a segment's new translation in place, and filling the
// segments still without one.
#include "document/k63cmndoc.h"

#include <algorithm>
#include <cmath>

#include "document/docmessages.h"
#include "document/bstrholder.h"
#include "document/matchcmp.h"
#include "document/mtclient.h"
#include "document/tmclient.h"
#include "document/tmformat.h"
#include "document/tmmatch.h"
#include "document/yeildapp.h"
#include "textcore/delimsets.h"
#include "textcore/languages.h"
#include "textcore/segtok.h"

namespace {

// State a segment loses when it takes a new translation. ReplaceTranSeg clears the same bits
// through a literal, since ~0x201D0 is 0xFFFDFE2F, so a flag added to or taken from this mask has
// to be changed there as well.
constexpr LONG SD_RESET_MASK = SD_ACCEPTED | SD_EDITED | SD_PROPAGATED | SD_COUNTED | SD_MT; // 0x201d0

bool IsTextItem(const CSegment& seg)
{
    // Two conditions in one comparison: bit 0x20 must be set and bit 0x20000000 clear. An item
    // carrying both gives 0x20000020 and is not treated as text.
    return (seg.m_dwFlags & 0x20000020) == 0x20;
}

// A type mark ("K " or "$ ") is not sent to machine translation.
void DropTypePrefix(CUString& text)
{
    // The space in second place is what marks a prefix: "K Something" becomes "Something", while
    // "Kabel" and a lone "K" stay as they are.
    if (text.GetLength() >= 2 && text[1] == u' ' && (text[0] == u'K' || text[0] == u'$'))
        text = text.Mid(2);
}

} // namespace

// Swaps the translation items of segment nSeg for copies of the given items and, with bSetData,
// updates its flags and score. Segment numbers start at 1; a number outside the source segments or
// the record array is ignored.
void CK63CmnDoc::ReplaceTranSeg(int nSeg, CList<CSegment, CSegment&>& items, double score, int bSetData, int bMT)
{
    if (nSeg > m_nSourceSegs || nSeg < 1 || nSeg >= m_SegDataArr.GetSize())
        return;
    bool bHead = false;
    // Found before the old items go, because the search starts from the segment's current first
    // item. The result is the item in front of that one, which survives the removal; NULL means
    // the new items start at the head of the list.
    POSITION after = TranslationInsertPoint(nSeg, bHead);
    for (POSITION pos = m_SegDataArr.ElementAt(nSeg).m_posTrans; pos != NULL;) {
        const POSITION here = pos;
        if (m_TranSegList.GetNext(pos).m_nSegNum != nSeg)
            break;
        m_TranSegList.RemoveAt(here);
    }
    POSITION first = NULL;
    // Each inserted item becomes the next insertion point, which keeps the given order. An empty
    // list leaves first at NULL, so the segment then counts as having no translation.
    for (POSITION pos = items.GetHeadPosition(); pos != NULL;) {
        CSegment& item = items.GetNext(pos);
        after = (after == NULL) ? m_TranSegList.AddHead(item) : m_TranSegList.InsertAfter(after, item);
        if (first == NULL)
            first = after;
    }
    // Positions are not part of the undo record: set without a write.
    const_cast<CSegData&>(m_SegDataArr.ElementAt(nSeg)).m_posTrans = first;
    if (!bSetData)
        return;
    const CSegData& data = m_SegDataArr.ElementAt(nSeg);
    // A record that already says exactly this is not written again, so the run leaves no needless
    // undo entry for it.
    if ((data.m_nFlags & SD_RESET_MASK) == 0 && (data.m_nFlags & SD_MATCHED) && data.m_dScore == score)
        return;
    CSegData& record = m_SegDataArr.WriteElementAt(nSeg);
    record.m_nFlags &= static_cast<LONG>(0xFFFDFE2F);
    record.m_nFlags |= SD_MATCHED | (bMT ? SD_MT : 0);
    // For machine translation the score argument is not stored: the record gets 100 less the
    // penalty, so a penalty of 25 gives 75.
    record.m_dScore = bMT ? 100.0 - m_dMTPenalty : score;
}

void CK63CmnDoc::BuildNonTranslatedSegs(int bCopySource)
{
    // The locale handles must be ready before the loop, since AutoMatchString uses them for each
    // copied text.
    if (m_bAutoMatch)
        AMInitialiseLocales(m_strSourceLang, m_hAMSrcLocale, m_strTargetLang, m_hAMTgtLocale, m_bTMUseAMDateTime,
                            m_bTMUseAMNumeric, m_bTMUseAMAcronym);
    for (long i = 1; i <= m_nSourceSegs && i < m_SegDataArr.GetSize(); ++i) {
        const CSegData& data = m_SegDataArr.ElementAt(static_cast<int>(i));
        // Segments that have a translation are left alone, so a second call doesn't add their
        // items again.
        if (data.m_posTrans != NULL || data.m_posSource == NULL)
            continue;
        bool bHead = false;
        POSITION after = TranslationInsertPoint(i, bHead);
        POSITION first = NULL;
        for (POSITION pos = data.m_posSource; pos != NULL;) {
            CSegment item = m_SourceSegList.GetNext(pos);
            if (item.m_nSegNum != i)
                break;
            // Items that aren't text are copied unchanged in both modes. Without bCopySource the
            // text items are still added, only emptied, so the segment keeps its structure and
            // gets a translation position.
            if (IsTextItem(item)) {
                if (!bCopySource)
                    item.m_strText.Empty();
                else if (m_bAutoMatch)
                    AutoMatchString(m_hAMSrcLocale, m_hAMTgtLocale, item.m_strText);
            }
            after = (after == NULL) ? m_TranSegList.AddHead(item) : m_TranSegList.InsertAfter(after, item);
            if (first == NULL)
                first = after;
        }
        const_cast<CSegData&>(m_SegDataArr.ElementAt(static_cast<int>(i))).m_posTrans = first;
    }
    // The source's closing structure (a last run without text) follows.
    POSITION runStart = m_SourceSegList.GetTailPosition();
    if (runStart == NULL || m_TranSegList.IsEmpty())
        return;
    const LONG runNumber = m_SourceSegList.GetAt(runStart).m_nSegNum;
    bool hasText = false;
    // Walks back from the tail over items sharing the last segment number; runStart ends on the
    // first of them. For items numbered 1, 2, 2, 3, 3 it stops at the first 3.
    for (POSITION pos = runStart; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = m_SourceSegList.GetPrev(pos);
        if (item.m_nSegNum != runNumber)
            break;
        hasText = hasText || IsTextItem(item);
        runStart = here;
    }
    POSITION before = runStart;
    m_SourceSegList.GetPrev(before);
    // The run is added only if it holds no text, isn't the entire source list, and isn't at the
    // end of the translation already. The last test keeps repeated calls from appending it twice.
    if (hasText || before == NULL || m_TranSegList.GetTail().m_nSegNum == runNumber)
        return;
    for (POSITION pos = runStart; pos != NULL;) {
        CSegment item = m_SourceSegList.GetNext(pos);
        m_TranSegList.AddTail(item);
    }
}

// Returns 1 only if the memory is open, has records for both languages and has an index for the
// source language. Otherwise the reason is left in message even when bSilent suppresses the box;
// without a memory object the result is 0 and message stays empty. The index is checked only once
// both languages are known to have records.
int CK63CmnDoc::DoesTMSupportCurrentLangs(int bSilent, CString& message)
{
    message.Empty();
    if (m_pTMObj == NULL)
        return 0;
    if (!m_pTMObj->IsOpen()) {
        message = LoadDocString(IDS_TM_UNABLE_TO_ACCESS);
        if (!bSilent)
            ShowTMMessage(message, MB_ICONEXCLAMATION);
        return 0;
    }
    CBstrHolder source(m_strSourceLang);
    CBstrHolder target(m_strTargetLang);
    const bool sourceMissing = !m_pTMObj->DoRecordsExist(&source);
    const bool targetMissing = !m_pTMObj->DoRecordsExist(&target);
    if (sourceMissing || targetMissing) {
        message = LoadDocString(IDS_TM_NO_TRANSLATIONS_FOR);
        if (sourceMissing)
            message += " '" + GetLangDescription(m_strSourceLang) + "'";
        if (sourceMissing && targetMissing)
            message += " or";
        if (targetMissing)
            message += " '" + GetLangDescription(m_strTargetLang) + "'";
    } else if (!m_pTMObj->IsLanguageIndexed(&source)) {
        message.Format(IDS_TM_NO_INDEX_FOR, static_cast<LPCSTR>(GetLangDescription(m_strSourceLang)));
        if (!bSilent)
            message += LoadDocString(IDS_TM_NO_INDEX_HINT);
    }
    if (message.IsEmpty())
        return 1;
    if (!bSilent)
        ShowTMMessage(message, MB_ICONEXCLAMATION);
    return 0;
}

void CK63CmnDoc::ReApplyTM(CProgressCtrl* p1, int from1, int to1, CProgressCtrl* p2, int from2, int to2,
                           int& exactWords, int& fuzzyWords, int& memoryUsable, int bSilent, int bAnalysis,
                           int bAllowMT)
{
    const long N = CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    // Records are addressed by segment number, so N segments need indexes 1 to N; the array has
    // one more slot at either end.
    m_SegDataArr.SetSize(static_cast<int>(N + 2), -1);
    exactWords = fuzzyWords = 0;
    CopyHeaderItemsToTranslation();
    BuidSegPositions();
    CString scratch;
    memoryUsable = DoesTMSupportCurrentLangs(bSilent, scratch);

    CTMFormat format(0);
    CTMMatch match(this);
    const int step = std::max(1, static_cast<int>(std::ceil(N * 0.05)));
    const int useMT = bAllowMT && CanMTTranslate();
    const int bFOU = m_strDataType == "FOU" ? 1 : 0;

    for (int i = 1; i <= N; ++i) {
        if (StopProcessNow(bAnalysis))
            return;
        const CSegData& d = m_SegDataArr.ElementAt(i);
        // SD_PROPAGATED and SD_EDITED keep a segment in play even at 100, while SD_ACCEPTED or
        // SD_LOCKED takes it out whatever its score.
        const bool provisional = (d.m_nFlags & SD_PROPAGATED) != 0;
        const bool considered = (d.m_nFlags & (SD_ACCEPTED | SD_LOCKED)) == 0
            && (provisional || (d.m_nFlags & SD_EDITED) || d.m_dScore < 100.0);
        if (considered && d.m_posSource != NULL) {
            CSegData& cached = const_cast<CSegData&>(d);
            // The tokens are built on first need and kept on the record for later lookups. They
            // are set through the const element, as positions are, and not through WriteElementAt.
            if (cached.m_pTok == NULL)
                cached.m_pTok = new CSegTok(&m_SourceSegList, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang,
                                            d.m_posSource);
            int found = 0;
            if (memoryUsable) {
                const double minScore = std::max(m_dApplyAccept, d.m_dScore);
                found = match.FindClosestMatches(i, m_SourceSegList, d.m_posSource, d.m_pTok, minScore, 1, 1, 0);
            }
            if (found) {
                const double best = match.m_dBestScore;
                // A hit must reach the acceptance limit and beat the segment's own score; a tie is
                // enough only for a propagated segment. With a limit of 75 and a segment at 80, a
                // hit of 80 is refused unless SD_PROPAGATED is set. A refused hit also rules out
                // machine translation, which is tried only when nothing was found.
                const bool accepted = best >= m_dApplyAccept
                    && (best > d.m_dScore || (provisional && best == d.m_dScore));
                if (accepted) {
                    if (!bAnalysis) {
                        const POSITION rec = match.m_ClosestMatches.GetHeadPosition();
                        match.BuildFuzMatchSegList(rec);
                        match.SetMatchAsUsed(rec);
                        ReplaceTranSeg(i, match.m_MatchSegList, best, 1, 0);
                    } else if ((d.m_nFlags & SD_RESET_MASK) || !(d.m_nFlags & SD_MATCHED) || d.m_dScore != best) {
                        CSegData& record = m_SegDataArr.WriteElementAt(i);
                        record.m_nFlags = (record.m_nFlags & ~SD_RESET_MASK) | SD_MATCHED;
                        record.m_dScore = best;
                    }
                    const CSegData& now = m_SegDataArr.ElementAt(i);
                    if (now.m_dScore == 100.0)
                        exactWords += GetSegmentWordCount(now);
                    else if (now.m_dScore > 0.0)
                        fuzzyWords += GetSegmentWordCount(now);
                    CYeildApp::YeildProcessing(this);
                    // By now the segment's items, record and word count are complete, so stopping
                    // here leaves no half-replaced segment.
                    if (StopProcessNow(bAnalysis))
                        return;
                }
            } else if (!bAnalysis && useMT && d.m_dScore < 100.0 - m_dMTPenalty) {
                // A translation scored at or above what machine translation
                // earns is better than it: only weaker segments are filled.
                CUString text = format.ConvertToTMFormat(m_SourceSegList, d.m_posSource, bFOU);
                DropTypePrefix(text);
                try {
                    CBstrHolder sent(text);
                    CBstrHolder result;
                    if (m_pMTObj->TranslateSegment(&sent, m_strSourceLang, m_strTargetLang, &result) == 0) {
                        CUString translated = result.Text();
                        CList<CSegment, CSegment&> list;
                        format.BuildTranslationSegList(m_SourceSegList, d.m_posSource, list, text, translated, bFOU);
                        ReplaceTranSeg(i, list, 0.0, 1, 1);
                    }
                } catch (CException* e) {
                    e->Delete();
                    if (!bSilent)
                        AfxMessageBox(IDS_MT_COM_PROBLEM, MB_ICONEXCLAMATION);
                }
            }
        }
        if (i % step == 0)
            SetApplyTMProgressBars(p1, p2, from1 + (to1 - from1) * i / static_cast<int>(N),
                                   from2 + (to2 - from2) * i / static_cast<int>(N));
    }
}
