// The lookup of one segment: its closest matches become the document's hit
// list and hit records, which the memory pane shows and the paste commands
// take from.
#include "document/k63substdoc.h"

#include <memory>

#include "afx/exceptions.h"
#include "document/tmclient.h"
#include "document/tmmatch.h"
#include "document/docmessages.h"
#include "textcore/delimsets.h"
#include "textcore/segflags.h"
#include "textcore/segtok.h"

namespace {

// The memory pane's view-type bit in update hints.
constexpr LPARAM HINT_MEMORY_PANE = 0x40;

POSITION FirstItemOfSegment(CUndoSegList& list, long nSeg)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        if (list.GetNext(pos).m_nSegNum == nSeg)
            return here;
    }
    return NULL;
}

// 1 when the open memory can answer look-ups in the document's languages;
// a memory that cannot says why each time. The server's answers cost more
// than a look-up's own calls: they are asked again only when the memory or
// the languages changed (CTMReadiness).
int MemoryReadyForLookup(CK63SubstDoc& doc)
{
    IK63TMObj* pTM = doc.m_pTMObj;
    if (pTM == NULL)
        return 0;
    CTMReadiness& readiness = pTM->m_readiness;
    if (const CTMReadiness::Answer* known = readiness.Find(*pTM, doc.m_strSourceLang, doc.m_strTargetLang)) {
        if (!known->message.IsEmpty())
            ShowTMMessage(known->message, MB_ICONEXCLAMATION);
        return known->nUsable;
    }
    CTMReadiness::Answer answer;
    if (pTM->IsOpen() && !pTM->IsEmpty())
        answer.nUsable = doc.DoesTMSupportCurrentLangs(0, answer.message);
    return readiness.Keep(*pTM, doc.m_strSourceLang, doc.m_strTargetLang, answer).nUsable;
}

} // namespace

int CK63SubstDoc::LookupTMSegment(long nSeg, CString* pFailure)
{
    if (nSeg < 0 || m_TranSegList.IsEmpty())
        return 0;
    // The data records know where the segment starts; a stale or missing
    // record falls back to walking the lists.
    POSITION posTran = NULL, posSource = NULL;
    if (nSeg <= m_SegDataArr.GetUpperBound()) {
        const CSegData& data = m_SegDataArr.ElementAt((int)nSeg);
        posTran = data.m_posTrans;
        posSource = data.m_posSource;
    }
    if (posTran == NULL || m_TranSegList.GetAt(posTran).m_nSegNum != nSeg)
        posTran = FirstItemOfSegment(m_TranSegList, nSeg);
    if (posTran == NULL)
        return 0;
    if (posSource == NULL || m_SourceSegList.GetAt(posSource).m_nSegNum != nSeg)
        posSource = FirstItemOfSegment(m_SourceSegList, nSeg);
    if (posSource == NULL)
        return 0;

    m_nTMHitSeg = nSeg;
    m_TMHitList.RemoveAll();
    RemoveTmSelections();
    m_TMHitArr.RemoveAll();
    m_TMHitArr.SetSize(1);
    m_nCurTMHit = -1;

    CTMMatch match(this);
    CSegTok tok(&m_SourceSegList, g_szSeps, g_szPunct, m_nSourceCP, m_strSourceLang, posSource);
    int found = 0;
    try {
        const int languagesFound = MemoryReadyForLookup(*this);
        found = match.FindClosestMatches((int)nSeg, m_SourceSegList, posSource, &tok, m_dDefAccept, 0,
                                         languagesFound, 1);
    } catch (CException* e) {
        // A memory that fails mid-search leaves the segment without hits;
        // the caller says whether the failure is worth a message.
        if (pFailure != NULL) {
            char text[512] = "";
            e->GetErrorMessage(text, sizeof text);
            *pFailure = text;
        }
        e->Delete();
        found = 0;
    }
    const int result = found && AddClosestMatchesToHits(match) > 0 ? 1 : 0;
    SetPasteOptionMenu(m_TMHitArr.GetUpperBound());
    SetGlosPasteOptionMenu(0);
    EnableMTOptionMenu(FALSE);
    // The memory pane shows the new hits.
    UpdateAllViews(NULL, HINT_MEMORY_PANE, NULL);
    return result;
}

int CK63SubstDoc::AddClosestMatchesToHits(CTMMatch& match)
{
    int nHit = (int)CalcNumSegments(m_TMHitList, NULL) + 1;
    int nStored = 0;
    for (POSITION rec = match.m_ClosestMatches.GetHeadPosition(); rec != NULL; match.m_ClosestMatches.GetNext(rec)) {
        match.BuildFuzMatchSegList(rec);
        for (POSITION item = match.m_MatchSegList.GetHeadPosition(); item != NULL;) {
            CSegment segment = match.m_MatchSegList.GetNext(item);
            segment.m_nSegNum = nHit;
            m_TMHitList.AddTail(segment);
        }
        const CClosestMatch& found = match.m_ClosestMatches.GetAt(rec);
        // The record keeps the hit's source: the difference display
        // compares it with the looked-up segment.
        CTMSegData hit = CTMSegData::FromMatch(found, found.m_strLanguage);
        hit.m_strText = found.m_strSource;
        m_TMHitArr.SetAtGrow(nHit, hit);
        ++nHit;
        ++nStored;
    }
    return nStored;
}
