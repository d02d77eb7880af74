// CTMMatch: construction, the search of one segment, and the ordered list
// of closest matches.
#include "document/tmmatch.h"

#include <cmath>

#include "document/bstrholder.h"
#include "document/k63cmndoc.h"
#include "document/tmclient.h"
#include "document/tmformat.h"
#include "textcore/delimsets.h"
#include "textcore/languages.h"
#include "textcore/segcompare.h"
#include "textcore/segnav.h"
#include "textcore/segtok.h"
#include "textcore/wordcount.h"

namespace {

// The type mark a TM string begins with ("K " or "$ "), else empty.
CUString TypeOfString(const CUString& text)
{
    // The mark needs its space: "K Text" gives "K", while "Kind" gives an empty string.
    if (text.GetLength() >= 2 && text[1] == u' ' && (text[0] == u'K' || text[0] == u'$'))
        return CUString(text.Left(1));
    return CUString();
}

} // namespace

CTMMatch::CTMMatch(CK63CmnDoc* doc) : m_pDoc(doc)
{
    if (doc == NULL)
        return;
    m_pTMObj = doc->m_pTMObj;
    m_pTMOObj = doc->m_pTMOObj;
    m_bODBC = doc->m_bODBC;
    // The array is the document's own, so the document must outlive this object, and changes to
    // its segments are seen here.
    m_pDataArr = &doc->m_SegDataArr;
    m_nSourceCP = doc->m_nSourceCP;
    m_strSourceLang = doc->m_strSourceLang;
    m_strTargetLang = doc->m_strTargetLang;
    m_dAcceptance = m_dInitialAcceptance = doc->m_dDefAccept;
    m_nClosestLimit = doc->m_nDefClosestMatches;
    // The handles are passed by reference: the document's own fields receive them, and
    // FindClosestMatches reads the source one from there.
    m_Comparer.InitialiseAMLocales(m_strSourceLang, doc->m_hAMSrcLocale, m_strTargetLang, doc->m_hAMTgtLocale,
                                   doc->m_bTMUseAMDateTime, doc->m_bTMUseAMNumeric, doc->m_bTMUseAMAcronym);
    m_dwSourceLCID = GetLCID(m_strSourceLang);
    m_posSourceHint = doc->m_SourceSegList.GetHeadPosition();
    m_posTranHint = doc->m_TranSegList.GetHeadPosition();
    m_bFOU = doc->m_strDataType == "FOU" ? 1 : 0;
    m_pFormat = std::make_unique<CTMFormat>(0);
}

CTMMatch::~CTMMatch()
{
    m_ClosestMatches.RemoveAll();
    m_MatchSegList.RemoveAll();
}

// Prepares the segment's data, asks the memory and then the document's accepted segments, and
// returns 1 when a match was listed. pos must be the first item of segment nSeg in srcList, and
// tok must stay valid during the search, as only its pointer is kept.
int CTMMatch::FindClosestMatches(int nSeg, CSegmentList& srcList, POSITION pos, CSegTok* tok, double minScore,
                                 int bestOnly, int useTM, int useLocal)
{
    if (!m_pFormat || m_pDoc == NULL)
        return 0;
    // The item list exists only while a search runs; AddAdaptedMatch adds nothing without it.
    m_pSegItemList = std::make_unique<CSegItemList>(srcList, pos);
    m_dHighestScore = m_dAdmissionBound = 0.0;
    m_ClosestMatches.RemoveAll();
    m_SegItems.RemoveAll();
    m_dAcceptance = m_dInitialAcceptance = minScore;
    m_nSegNum = nSeg;
    m_pSegTok = tok;

    m_SimpleSeg.RemoveAll();
    CTMFormat::ConvertSLtoSimpleSL(srcList, pos, m_SimpleSeg, m_bFOU);
    for (POSITION p = pos; p != NULL;) {
        CSegment& item = const_cast<CSegment&>(srcList.GetNext(p));
        if (item.m_nSegNum != nSeg)
            break;
        m_SegItems.AddTail(item);
    }

    long words = 0;
    if (m_pDataArr != NULL && nSeg >= 0 && nSeg <= m_pDataArr->GetUpperBound()) {
        CSegData& data = const_cast<CSegData&>(m_pDataArr->ElementAt(nSeg));
        // Counts are made on first need. A segment number outside the array leaves words at 0.
        if ((data.m_nFlags & SD_COUNTED) == 0)
            UpdateWordCounts(nSeg, data);
        words = static_cast<long>(data.m_dwWords);
    }
    if (minScore > 0.0) {
        // The window limits the length of the local candidates that GetNextMatch lets through. For
        // 10 words and a minimum score of 75 the upper bound is floor(13.33) = 13 and the lower
        // one ceil(7.5) = 8. A minimum of 0 cannot be divided by, so it gets an open window below.
        m_nWordWindowUpper = static_cast<long>(std::floor((100.0 / minScore) * words));
        m_nWordWindowLower = static_cast<long>(std::ceil((minScore / 100.0) * words));
    } else {
        m_nWordWindowUpper = 0x7FFFFFFF;
        m_nWordWindowLower = 0;
    }

    m_bSegTyped = CTMFormat::GetSegmentType(srcList, pos, m_strSegType);
    if (bestOnly)
        m_nClosestLimit = 1;
    CUString text = m_pFormat->ConvertToTMFormat(srcList, pos, m_bFOU);
    AutoMatchCandidacy amCandidate(m_pDoc->m_bAutoMatch ? m_pDoc->m_hAMSrcLocale : nullptr, srcList, pos);

    double best = 0.0;
    if (useTM)
        GetTMMatches(best, text, bestOnly, amCandidate);
    // Local candidates come second and share best and the list, so once the list is full they must
    // beat the bound that the memory's matches have set.
    if (useLocal && m_pDataArr != NULL && m_pDataArr->GetSize() > 0)
        GetLocalMatches(best, bestOnly, amCandidate);

    m_MatchSegList.RemoveAll();
    int result = 0;
    if (best > 0.0 && !m_ClosestMatches.IsEmpty()) {
        m_dBestScore = best;
        result = 1;
    }
    m_pSegItemList.reset();
    return result;
}

double CTMMatch::CompareSegments(CUString& text, double threshold)
{
    if (m_pSegTok == NULL)
        return 0.0;
    CSegTok segment(*m_pSegTok);
    double score;
    if (IsDBCP(m_nSourceCP)) {
        // Character types are read per text item.
        CSegmentList list;
        CTMFormat::ConvertTMStringToSegList(text, &list);
        CSegTok candidate(&list, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang, list.GetHeadPosition());
        score = CompareSegments2(segment, candidate, threshold);
    } else {
        // Every candidate of a look-up is scored here: its tokens are cut
        // from the string's text runs, without making its items.
        CTMFormat::ReadTMStringTextRuns(text, m_CandidateRuns);
        CSegTok candidate(m_CandidateRuns, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang,
                          m_pCandidateTokens.get());
        score = CompareSegments2(segment, candidate, threshold);
    }
    // Equal text is not a full match when the type marks differ: a "K" segment against an untyped
    // or "$" string gets 99. The negations bring both flags to true or false before they are
    // compared.
    if (score == 100.0) {
        const CUString type = TypeOfString(text);
        const bool typed = !type.IsEmpty();
        if ((m_bSegTyped || typed) && (!m_bSegTyped != !typed || m_strSegType != type))
            score = 99.0;
    }
    return score;
}

// Scores a segment of a list in place, by the same type rule as the overload for strings, but
// reads the candidate's type from its items instead of a leading mark.
double CTMMatch::CompareSegments(CSegmentList& list, POSITION pos, double threshold)
{
    if (m_pSegTok == NULL)
        return 0.0;
    CSegTok candidate(&list, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang, pos);
    CSegTok segment(*m_pSegTok);
    double score = CompareSegments2(segment, candidate, threshold);
    if (score == 100.0) {
        CUString type;
        const int typed = CTMFormat::GetSegmentType(list, pos, type);
        if ((m_bSegTyped || typed) && (!m_bSegTyped != !typed || m_strSegType != type))
            score = 99.0;
    }
    return score;
}

// Rewrites a candidate with the segment's own values and lists the outcome. The result is true
// once the adapted strings were handed to AddToClosestMatches, even if that refuses them; the
// callers then do not list the stored form.
bool CTMMatch::AddAdaptedMatch(const CUString& candSource, const CUString& candTranslation, bool local,
                               int bestOnly, long id, double& best)
{
    if (!m_pSegItemList)
        return false;
    bool added = false;
    const CUString decodedSource = DecodeNbspEntity(candSource);
    CSegItemList storedSource(decodedSource);
    // The order is fixed: the source comparison makes the pairs, the translation search looks for
    // their values, and the generators write from both.
    if (m_Comparer.CompareMatchSegments(m_pSegItemList.get(), &storedSource, m_strSourceLang, m_nSourceCP, 0.0)
        && !candTranslation.IsEmpty()) {
        const CUString decodedTran = DecodeNbspEntity(candTranslation);
        CSegItemList storedTran(decodedTran);
        if (m_Comparer.FindTranMatchSegments(&storedTran)) {
            CUString newSource = m_Comparer.GenerateNewTMSrcMatch();
            if (!newSource.IsEmpty()) {
                double adapted = CompareSegments(newSource, m_dInitialAcceptance);
                if (local && adapted == 100.0) {
                    CSegmentList adaptedList;
                    CTMFormat::ConvertTMStringToSegList(newSource, &adaptedList);
                    if (!CTMFormat::CompareSimpleFormatting(m_SimpleSeg, adaptedList))
                        adapted = 99.0;
                }
                // An adapted match stays below a true one: a rewritten source that scores 100 is
                // listed at 99 at most, and a local one with other formatting at 99 * 0.99 = 98.01
                // at most.
                adapted *= 0.99;
                CUString newTran = m_Comparer.GenerateNewTMTranMatch();
                if (!newTran.IsEmpty()) {
                    CUString src = EncodeNbspEntity(newSource);
                    CUString tran = EncodeNbspEntity(newTran);
                    AddToClosestMatches(src, tran, adapted, 1, bestOnly, local ? 0 : id, best);
                    added = true;
                }
            }
        }
    }
    // Each path after the first test ends here, so no pairs are left over for the next candidate.
    m_Comparer.TidyMatchSegments();
    return added;
}

void CTMMatch::GetTMMatches(double& best, CUString& text, int bestOnly, AutoMatchCandidacy& amCandidate)
{
    if (m_pTMObj == NULL)
        return;
    // For a typed segment the server is asked for 99 where 100 is wanted. The tests in the loop
    // still use the full m_dAcceptance.
    const double threshold = (m_bSegTyped && m_dAcceptance == 100.0) ? 99.0 : m_dAcceptance;
    CBstrHolder query(text);
    CBstrHolder srcLang(m_strSourceLang);
    CBstrHolder tgtLang(m_strTargetLang);
    CBstrHolder candidate;
    long id = 0;
    long words = 0;
    m_pTMObj->GetFirstIndexMatch(&query, &srcLang, &tgtLang, threshold, &id, &words, &candidate);
    while (!candidate.IsEmpty()) {
        CUString candSource = candidate.Text();
        double score = CompareSegments(candSource, m_dAcceptance);
        CBstrHolder translation;
        bool fetched = false;
        // The translation is fetched at most once per candidate and only when needed. The call
        // names no id, so it has to come before GetNextIndexMatch moves on.
        auto fetch = [&] {
            if (!fetched)
                m_pTMObj->GetIndexMatchTranslation(&translation);
            fetched = true;
            return translation.Text();
        };
        bool adapted = false;
        if (score != 100.0 && score >= m_dInitialAcceptance && m_pSegItemList && amCandidate())
            adapted = AddAdaptedMatch(candSource, fetch(), false, bestOnly, id, best);
        if (!adapted && score >= m_dAcceptance && (score > m_dAdmissionBound || !IsFull())) {
            CUString candTran = fetch();
            if (!candTran.IsEmpty())
                AddToClosestMatches(candSource, candTran, score, 1, bestOnly, id, best);
            // AddToClosestMatches may have lowered score through its reference, so a 100 that lost
            // one percent there no longer ends the search.
            if (bestOnly && score == 100.0)
                break;
        }
        candidate.Reset();
        m_pTMObj->GetNextIndexMatch(&id, &words, &candidate);
    }
}

void CTMMatch::GetNextMatch(int& nSeg)
{
    // -10 stands for both start and end. The start is turned into 0 and then raised, so the walk
    // covers segments 1 to the upper bound, and a returned number continues behind itself.
    int n = nSeg == -10 ? 0 : nSeg;
    if (m_pDataArr == NULL) {
        nSeg = -10;
        return;
    }
    const int upper = m_pDataArr->GetUpperBound();
    for (++n; n <= upper; ++n) {
        if (n == m_nSegNum)
            continue;
        CSegData& data = const_cast<CSegData&>(m_pDataArr->ElementAt(n));
        if ((data.m_nFlags & SD_ACCEPTED) == 0)
            continue;
        if ((data.m_nFlags & SD_COUNTED) == 0)
            UpdateWordCounts(n, data);
        const long words = static_cast<long>(data.m_dwWords);
        if (words >= m_nWordWindowLower && words <= m_nWordWindowUpper) {
            nSeg = n;
            return;
        }
    }
    nSeg = -10;
}

void CTMMatch::GetLocalMatches(double& best, int bestOnly, AutoMatchCandidacy& amCandidate)
{
    CSegmentList& source = m_pDoc->m_SourceSegList;
    CSegmentList& translation = m_pDoc->m_TranSegList;
    // The hints go back to the list heads and then move up with n, so a look-up can start near its
    // segment rather than at the head.
    m_posSourceHint = source.GetHeadPosition();
    m_posTranHint = translation.GetHeadPosition();
    for (int n = -10;;) {
        GetNextMatch(n);
        if (n == -10)
            break;
        POSITION srcPos = FindSegment(source, m_posSourceHint, n);
        if (srcPos == NULL)
            continue;
        m_posSourceHint = srcPos;
        double score = CompareSegments(source, srcPos, m_dAcceptance);
        if (score == 100.0) {
            CSegmentList simple;
            CTMFormat::ConvertSLtoSimpleSL(source, srcPos, simple, m_bFOU);
            if (!CTMFormat::CompareSimpleFormatting(simple, m_SimpleSeg))
                score = 99.0;
        }
        const bool admitted = score >= m_dAcceptance && (score > m_dAdmissionBound || !IsFull());
        // A candidate that misses the bound still goes on when it reaches the minimum score and
        // amCandidate agrees, since its adapted form may score higher.
        if (!admitted && !(score >= m_dInitialAcceptance && amCandidate()))
            continue;
        POSITION tranPos = FindSegment(translation, m_posTranHint, n);
        if (tranPos == NULL || !m_pDoc->HasSegmentText(translation, tranPos))
            continue;
        m_posTranHint = tranPos;
        CTMFormat format(0);
        format.ConvertToTMFormat(source, translation, srcPos, tranPos, m_bFOU);
        CUString candSource = format.m_strSourceTM;
        CUString candTran = format.m_strTranslationTM;
        if (candSource.IsEmpty() || candTran.IsEmpty())
            continue;
        bool adapted = false;
        if (score != 100.0 && amCandidate())
            adapted = AddAdaptedMatch(candSource, candTran, true, bestOnly, 0, best);
        if (!adapted) {
            // Only what the admission test let through is listed unadapted.
            if (!admitted)
                continue;
            // Memory style 0 and id 0 mark a match from the document itself; SetMatchAsUsed skips
            // it.
            AddToClosestMatches(candSource, candTran, score, 0, bestOnly, 0, best);
        }
        if (bestOnly && score == 100.0)
            break;
    }
}

void CTMMatch::AddToClosestMatches(CUString& source, CUString& translation, double& score, int memoryStyle,
                                   int bestOnly, long id, double& best)
{
    CClosestMatch record;
    record.m_strSource = source;
    record.m_strTranslation = translation;
    record.m_dScore = score;
    record.m_bMemoryStyle = static_cast<DWORD>(memoryStyle);
    if (id > 0) {
        record.m_nTID = static_cast<LONG>(id);
        record.m_strLanguage = m_strTargetLang;
        record.m_bIdentified = 1;
    }
    if (!m_pFormat)
        return;
    // A nonzero result costs one percent. score is the caller's variable, so 100 becomes 99 there
    // too, and the admission test has to be made again below.
    if (m_pFormat->BuildTranslationSegList(m_SegItems, m_SegItems.GetHeadPosition(), record.m_TranList, source,
                                           translation, m_bFOU)) {
        score *= 0.99;
        record.m_dScore = score;
    }
    if (IsFull() && score <= m_dAdmissionBound)
        return;
    if (!bestOnly) {
        for (POSITION pos = m_ClosestMatches.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            CClosestMatch& other = m_ClosestMatches.GetNext(pos);
            // Two records that rebuild to the same translation are listed once, with the higher
            // score; on a tie the earlier one stays.
            if (!AreIdenticalSegLists(other.m_TranList, record.m_TranList))
                continue;
            if (score <= other.m_dScore)
                return;
            m_ClosestMatches.RemoveAt(here);
            break;
        }
    }
    if (score > best)
        best = score;

    // FindClosestMatches sets both to 0, so this is the first record of a search and fixes both
    // ends of the score range.
    if (m_dHighestScore == 0.0 && m_dAdmissionBound == 0.0) {
        m_dHighestScore = m_dAdmissionBound = score;
        m_ClosestMatches.AddHead(record);
        return;
    }
    if (score >= m_dAdmissionBound) {
        if (score >= m_dHighestScore) {
            m_ClosestMatches.AddHead(record);
            m_dHighestScore = score;
        } else {
            POSITION pos = m_ClosestMatches.GetHeadPosition();
            // Keeps the list in falling order; a new record goes in front of older ones with the
            // same score.
            while (pos != NULL && m_ClosestMatches.GetAt(pos).m_dScore > score)
                m_ClosestMatches.GetNext(pos);
            if (pos != NULL) {
                m_ClosestMatches.InsertBefore(pos, record);
            } else {
                m_ClosestMatches.AddTail(record);
                m_dAdmissionBound = score;
            }
        }
        if (m_ClosestMatches.GetCount() > m_nClosestLimit) {
            // The bound becomes the score of the record that drops out, so it must be read before
            // RemoveTail: with a limit of 3, adding 85 to 95, 90 and 80 drops the 80 and the bound
            // stays 80.
            m_dAdmissionBound = m_ClosestMatches.GetTail().m_dScore;
            m_ClosestMatches.RemoveTail();
        }
        return;
    }
    // A score below the bound gets here only while IsFull says no; the record becomes the new tail
    // and lowers the bound.
    m_ClosestMatches.AddTail(record);
    m_dAdmissionBound = score;
}

// rec must come from the latest search, as each search empties the list first. The best score is
// cleared, and a NULL rec leaves the result empty.
void CTMMatch::BuildFuzMatchSegList(POSITION rec)
{
    m_MatchSegList.RemoveAll();
    m_dBestScore = 0.0;
    if (rec == NULL || !m_pFormat)
        return;
    CClosestMatch& record = m_ClosestMatches.GetAt(rec);
    // The record was admitted with its translation rebuilt from its strings
    // on this segment's items: the rebuild depends on nothing else.
    if (!record.m_TranList.IsEmpty()) {
        m_MatchSegList.AddTail(&record.m_TranList);
        return;
    }
    m_pFormat->BuildTranslationSegList(m_SegItems, m_SegItems.GetHeadPosition(), m_MatchSegList,
                                       record.m_strSource, record.m_strTranslation, m_bFOU);
}

void CTMMatch::BuildNoTextSegList()
{
    m_MatchSegList.RemoveAll();
    CTMFormat::BuildNoTextTranslationSegList(m_SegItems, m_MatchSegList);
}

void CTMMatch::SetMatchAsUsed(POSITION rec)
{
    if (m_pTMObj == NULL || rec == NULL)
        return;
    CClosestMatch& record = m_ClosestMatches.GetAt(rec);
    // Both tests are needed: an adapted local match has memory style 1 but was listed with id 0.
    if (!record.m_bMemoryStyle || record.m_nTID <= 0)
        return;
    CBstrHolder language(record.m_strLanguage);
    m_pTMObj->SetUsed(record.m_nTID, &language);
}

void CTMMatch::UpdateWordCounts(int nSeg, CSegData& data)
{
    if (data.m_nFlags & SD_COUNTED)
        return;
    if (m_pDoc != NULL) {
        POSITION pos = data.m_posSource;
        if (pos == NULL)
            pos = FindSegment(m_pDoc->m_SourceSegList, m_posSourceHint, nSeg);
        if (pos != NULL) {
            m_posSourceHint = pos;
            int words = 0;
            int altWords = 0;
            ::CountWords(m_pDoc->m_SourceSegList, pos, m_strSourceLang, m_nSourceCP, &words, &altWords);
            data.m_dwWords = static_cast<DWORD>(words);
            data.m_dwAltWords = static_cast<DWORD>(altWords);
        }
    }
    // Set even when the segment was not found, so the search is not repeated; the stored counts
    // then stay as they were.
    data.m_nFlags |= SD_COUNTED;
}
