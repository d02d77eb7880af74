// Auto-propagation: the confirmed segment's translation copied to the
// other open segments whose source is the same or close enough. The
// comparison names its language and code page itself, so nothing of the
// process's locale is changed.
#include "document/k63cmndoc.h"

#include <algorithm>
#include <cmath>

#include "document/matchcmp.h"
#include "document/tmformat.h"
#include "document/tmmatch.h"
#include "textcore/delimsets.h"
#include "textcore/segcompare.h"
#include "textcore/segnav.h"
#include "textcore/segtok.h"

// Finds open segments near enough to the confirmed one and writes its translation into them,
// adapted where possible. AutoPropogate needs m_nPropConfirmedSeg and m_nPropFirstSeg set
// beforehand; it prepares tokens, type and word limits once, then calls AutoPropogateSegment for
// each number up to m_nSourceSegs. That method filters by flags, word count, text and formatting
// before it replaces anything. IsFmtPaintRequired then compares the simplified formatting of
// source and translation: 1 means they differ, 0 that they agree or that the segment is out of
// range or lacks items on either side.
int CK63CmnDoc::IsFmtPaintRequired(long nSeg, CList<CSegment, CSegment&>* pList, POSITION posSrc, POSITION posTran)
{
    (void)pList;
    if (nSeg < 1 || nSeg >= m_SegDataArr.GetSize())
        return 0;
    if (posSrc == NULL)
        posSrc = FindSegment(m_SourceSegList, NULL, nSeg);
    if (posTran == NULL)
        posTran = FindSegment(m_TranSegList, NULL, nSeg);
    if (posSrc == NULL || posTran == NULL)
        return 0;
    const int bFOU = m_strDataType == "FOU" ? 1 : 0;
    CList<CSegment, CSegment&> source, translation;
    CTMFormat::ConvertSLtoSimpleSL(m_SourceSegList, posSrc, source, bFOU);
    CTMFormat::ConvertSLtoSimpleSL(m_TranSegList, posTran, translation, bFOU);
    return CTMFormat::CompareSimpleFormatting(source, translation) ? 0 : 1;
}

void CK63CmnDoc::AutoPropogate()
{
    const long nConf = m_nPropConfirmedSeg;
    if (nConf < 1 || nConf >= m_SegDataArr.GetSize())
        return;
    CTMMatch match(this);
    CTMFormat format(0);
    // Words are counted on demand. The counts go into a copy, which is given the source position
    // explicitly and then written back as a whole.
    if ((m_SegDataArr.ElementAt(nConf).m_nFlags & SD_COUNTED) == 0) {
        CSegData counted = m_SegDataArr.GetAt(nConf);
        counted.m_posSource = m_SegDataArr.ElementAt(nConf).m_posSource;
        match.UpdateWordCounts(nConf, counted);
        m_SegDataArr.WriteElementAt(nConf) = counted;
    }
    // Taken after the write above, so that m_dwWords holds the fresh count.
    const CSegData& conf = m_SegDataArr.ElementAt(nConf);
    if (conf.m_posSource == NULL)
        return;
    CSegTok tokens(&m_SourceSegList, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang, conf.m_posSource);
    CUString type;
    const int typed = CTMFormat::GetSegmentType(m_SourceSegList, conf.m_posSource, type);
    double acc = m_dAutoPropAccept;
    // This only widens the word range worked out next; the acceptance test later still uses
    // m_dAutoPropAccept itself.
    if (typed && acc == 100.0)
        acc = 99.0;
    const long w = static_cast<long>(conf.m_dwWords);
    // Segments whose length alone rules them out are skipped before the costly comparison. With
    // acc 80 and 7 words the limits are 8 (8.75 rounded down) and 6 (5.6 rounded up). acc must be
    // above 0, as it divides here.
    const long maxWords = static_cast<long>(std::floor((100.0 / acc) * w));
    const long minWords = static_cast<long>(std::ceil((acc / 100.0) * w));
    const int amCandidate = m_bAutoMatch && IsAutoMatchCandidate(m_hAMSrcLocale, m_SourceSegList, conf.m_posSource);
    CList<CSegment, CSegment&> confirmedSimple;
    // The confirmed segment may lie in this range; AutoPropogateSegment passes over it.
    for (long nSeg = m_nPropFirstSeg; nSeg <= m_nSourceSegs; ++nSeg)
        AutoPropogateSegment(nSeg, match, format, maxWords, minWords, &tokens, confirmedSimple, typed, type,
                             amCandidate);
}

void CK63CmnDoc::AutoPropogateSegment(long nSeg, CTMMatch& match, CTMFormat& format, long maxWords, long minWords,
                                      CSegTok* confirmedTokens, CList<CSegment, CSegment&>& confirmedSimple,
                                      int typed, CUString& type, int amCandidate)
{
    if (nSeg < 1 || nSeg >= m_SegDataArr.GetSize() || nSeg == m_nPropConfirmedSeg)
        return;
    {
        const CSegData& d = m_SegDataArr.ElementAt(static_cast<int>(nSeg));
        // Accepted and locked segments are left alone, and so is a full score, unless an earlier
        // propagation gave it: such a segment may be overwritten again.
        if ((d.m_nFlags & (SD_ACCEPTED | SD_LOCKED)) || ((d.m_nFlags & SD_PROPAGATED) == 0 && d.m_dScore >= 100.0))
            return;
        if (d.m_posSource == NULL)
            return;
        if ((d.m_nFlags & SD_COUNTED) == 0) {
            CSegData counted = m_SegDataArr.GetAt(static_cast<int>(nSeg));
            counted.m_posSource = d.m_posSource;
            match.UpdateWordCounts(static_cast<int>(nSeg), counted);
            m_SegDataArr.WriteElementAt(static_cast<int>(nSeg)) = counted;
        }
    }
    // Fetched again because the block above may have rewritten the record. The cast lets the
    // tokens be kept in the record without going through WriteElementAt.
    CSegData& d = const_cast<CSegData&>(m_SegDataArr.ElementAt(static_cast<int>(nSeg)));
    const long words = static_cast<long>(d.m_dwWords);
    if (words < minWords || words > maxWords)
        return;
    if (d.m_pTok == NULL)
        d.m_pTok = new CSegTok(&m_SourceSegList, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang, d.m_posSource);

    // The higher of the limit and the segment's present score: 85 and 92 give 92.
    const double threshold = std::max(m_dAutoPropAccept, d.m_dScore);
    // The comparison works on copies, since the kept tokens are used again below and the confirmed
    // ones for each later segment.
    CSegTok candidate(*d.m_pTok);
    CSegTok confirmed(*confirmedTokens);
    double score = CompareSegments2(candidate, confirmed, threshold);
    // Fixed before the score can be lowered: a segment with equal text but another type or
    // formatting still counts as exact and gets the translation unadapted.
    const bool exact = score == 100.0;

    const int bFOU = m_strDataType == "FOU" ? 1 : 0;
    const CSegData& conf = m_SegDataArr.ElementAt(static_cast<int>(m_nPropConfirmedSeg));
    // Done by the first segment that gets this far. The strings in format and the list
    // confirmedSimple then serve all later segments of the run.
    if (format.m_strSourceTM.IsEmpty()) {
        POSITION confTran = conf.m_posTrans;
        if (confTran == NULL)
            confTran = FindSegment(m_TranSegList, NULL, m_nPropConfirmedSeg);
        if (confTran == NULL)
            return;
        format.ConvertToTMFormat(m_SourceSegList, m_TranSegList, conf.m_posSource, confTran, bFOU);
        CTMFormat::ConvertTMStringToSegList(format.m_strSourceTM, &confirmedSimple);
    }
    if (exact) {
        CUString candType;
        const int candTyped = CTMFormat::GetSegmentType(m_SourceSegList, d.m_posSource, candType);
        // The negations compare typed with untyped, whatever non-zero values the two numbers have.
        // A difference in kind or in type string turns 100 into 99.
        if ((typed || candTyped) && (!typed != !candTyped || type != candType))
            score = 99.0;
    }
    CList<CSegment, CSegment&> candidateSimple;
    CTMFormat::ConvertSLtoSimpleSL(m_SourceSegList, d.m_posSource, candidateSimple, bFOU);
    // Equal text with other formatting is no full match either. With a limit of 100 this drops the
    // segment at the next test.
    if (score == 100.0 && !CTMFormat::CompareSimpleFormatting(candidateSimple, confirmedSimple))
        score = 99.0;
    // The limit always holds. A score below the present one is accepted only for an auto-match
    // candidate: with limit 80 and present score 90, an 85 is otherwise refused.
    if (!(score >= m_dAutoPropAccept && (score >= d.m_dScore || amCandidate)))
        return;

    CList<CSegment, CSegment&> items;
    // Copies the segment's own items; they stand together in the list, so the first other number
    // ends the loop.
    for (POSITION pos = d.m_posSource; pos != NULL;) {
        CSegment item = m_SourceSegList.GetNext(pos);
        if (item.m_nSegNum != nSeg)
            break;
        items.AddTail(item);
    }
    bool replaced = false;
    // Adapting makes sense only where the texts differ, and it needs both strings of the confirmed
    // pair.
    if (amCandidate && !exact && !format.m_strSourceTM.IsEmpty() && !format.m_strTranslationTM.IsEmpty()) {
        CMatchCmp comparer;
        comparer.InitialiseAMLocales(m_strSourceLang, m_hAMSrcLocale, m_strTargetLang, m_hAMTgtLocale,
                                     m_bTMUseAMDateTime, m_bTMUseAMNumeric, m_bTMUseAMAcronym);
        CSegItemList candidateItems(m_SourceSegList, d.m_posSource);
        // The comparer gets the text with the entity decoded; its results are encoded again below,
        // before the segment list is built.
        const CUString confSource = DecodeNbspEntity(format.m_strSourceTM);
        const CUString confTran = DecodeNbspEntity(format.m_strTranslationTM);
        CSegItemList confirmedItems(confSource);
        CSegItemList confirmedTranItems(confTran);
        if (comparer.CompareMatchSegments(&candidateItems, &confirmedItems, m_strSourceLang, m_nSourceCP, 0.0)
            && comparer.FindTranMatchSegments(&confirmedTranItems)) {
            CUString newSource = comparer.GenerateNewTMSrcMatch();
            if (!newSource.IsEmpty()) {
                CSegItemList adaptedItems(newSource);
                // Scores the rewritten source against this segment's own source, to show how well
                // the adaptation fits.
                double adapted = ::CompareSegments(*d.m_pTok, adaptedItems, m_nSourceCP, m_strSourceLang,
                                                   m_dAutoPropAccept);
                if (adapted == 100.0) {
                    CList<CSegment, CSegment&> adaptedList;
                    CTMFormat::ConvertTMStringToSegList(newSource, &adaptedList);
                    if (!CTMFormat::CompareSimpleFormatting(adaptedList, candidateSimple))
                        adapted = 99.0;
                }
                // An adapted translation never reaches 100: a perfect fit gives 99, and 98.01 if
                // building the list lowers it once more.
                adapted *= 0.99;
                CUString newTran = comparer.GenerateNewTMTranMatch();
                if (!newTran.IsEmpty()) {
                    CUString src = EncodeNbspEntity(newSource);
                    CUString tran = EncodeNbspEntity(newTran);
                    CList<CSegment, CSegment&> list;
                    if (format.BuildTranslationSegList(items, items.GetHeadPosition(), list, src, tran, bFOU))
                        adapted *= 0.99;
                    ReplaceTranSeg(static_cast<int>(nSeg), list, adapted, 1, 0);
                    // Set only after a real replacement. If the comparer gives no new source or
                    // translation, the unadapted copy below is used.
                    replaced = true;
                }
            }
        }
        // Runs whether or not the comparison succeeded.
        comparer.TidyMatchSegments();
    }
    if (!replaced) {
        CList<CSegment, CSegment&> list;
        // Local copies, because format's own strings are needed unchanged for the segments that
        // follow.
        CUString src = format.m_strSourceTM;
        CUString tran = format.m_strTranslationTM;
        if (format.BuildTranslationSegList(items, items.GetHeadPosition(), list, src, tran, bFOU))
            score *= 0.99;
        ReplaceTranSeg(static_cast<int>(nSeg), list, score, 1, 0);
    }
    // Must follow the replacement, because it compares the new translation items; the null
    // positions make it look them up afresh.
    const int fp = IsFmtPaintRequired(nSeg, NULL, NULL, NULL);
    CSegData& record = m_SegDataArr.WriteElementAt(static_cast<int>(nSeg));
    // This mark lets a later run overwrite the segment even if its score is 100.
    record.m_nFlags |= SD_PROPAGATED;
    if (fp)
        record.m_nFlags |= SD_FMTPAINT | SD_FMTPAINTSEEN;
    else
        record.m_nFlags &= ~(SD_FMTPAINT | SD_FMTPAINTSEEN);
    // Keeps the changed segment closest to the confirmed one on each side, with 0 for none. If 10
    // is confirmed and 4, 7, 12 and 15 change, the results are 7 and 12.
    if (nSeg < m_nPropConfirmedSeg && (m_nPropNearestBefore == 0 || nSeg > m_nPropNearestBefore))
        m_nPropNearestBefore = nSeg;
    if (nSeg > m_nPropConfirmedSeg && (m_nPropNearestAfter == 0 || nSeg < m_nPropNearestAfter))
        m_nPropNearestAfter = nSeg;
}
