// CTMMatch: the closest matches of one source segment of a document, from
// the translation memory and from the document's own confirmed segments,
// scored again locally and adapted by AutoMatch where numbers, dates or
// acronyms differ; and the word counts of the document's data records.
#pragma once

#include <memory>

#include "afx/collections.h"
#include "afx/object.h"
#include "document/matchcmp.h"
#include "textcore/segdata.h"
#include "textcore/segment.h"
#include "textcore/segtok.h"
#include "textcore/ustring.h"

class CK63CmnDoc;
class CTMFormat;
class CUndoSegDataArr;
class IK63TMObj;
class IK63TMOObj;

typedef CList<CSegment, CSegment&> CSegmentList;

// One candidate of the result.
class CClosestMatch : public CObject {
public:
    CClosestMatch();
    CClosestMatch(const CClosestMatch& other);
    CClosestMatch& operator=(const CClosestMatch& other);
    ~CClosestMatch() override;
    void Serialize(CArchive& ar) override;

    CUString m_strSource;      // TM string form
    CUString m_strSecond;
    CUString m_strTranslation; // TM string form
    CUString m_strFourth;
    CSegmentList m_TranList;   // the translation rebuilt on the segment's own tags
    double m_dScore = 0.0;
    DWORD m_bMemoryStyle = 0;  // 1: from the memory or adapted
    LONG m_nTID = 0;
    CString m_strLanguage;
    LONG m_bIdentified = 0;
};

typedef CList<CClosestMatch, CClosestMatch&> CClosestMatchList;

// Same number of items, each with equal flags and text; empty lists differ.
int AreIdenticalSegLists(CSegmentList& a, CSegmentList& b);

class CTMMatch : public CObject {
public:
    explicit CTMMatch(CK63CmnDoc* doc);
    ~CTMMatch() override;
    CTMMatch(const CTMMatch&) = delete;
    CTMMatch& operator=(const CTMMatch&) = delete;

    void SetAcceptanceScore(double score) { m_dAcceptance = score; }
    void SetNoOfClosestMatches(long n) { m_nClosestLimit = n; }

    int FindClosestMatches(int nSeg, CSegmentList& srcList, POSITION pos, CSegTok* tok, double minScore,
                           int bestOnly, int useTM, int useLocal);
    void BuildFuzMatchSegList(POSITION rec);
    void BuildNoTextSegList();
    void SetMatchAsUsed(POSITION rec);
    void UpdateWordCounts(int nSeg, CSegData& data);

    // A record into the ordered list (the admission rules of the list).
    void AddToClosestMatches(CUString& source, CUString& translation, double& score, int memoryStyle, int bestOnly,
                             long id, double& best);
    // The fuzzy score of a TM string against the segment being matched,
    // and of a segment of the document.
    double CompareSegments(CUString& text, double threshold);
    double CompareSegments(CSegmentList& list, POSITION pos, double threshold);

    double GetAdmissionBound() const { return m_dAdmissionBound; }
    double GetHighestScore() const { return m_dHighestScore; }

    CClosestMatchList m_ClosestMatches;
    double m_dBestScore = 0.0;
    CSegmentList m_MatchSegList;

protected:
    // Whether the segment holds an AutoMatch item, found out when first
    // asked: a look-up whose candidates all score 100 or too low never asks.
    class AutoMatchCandidacy {
    public:
        AutoMatchCandidacy(HAMLOCALE locale, CSegmentList& list, POSITION pos)
            : m_locale(locale), m_list(list), m_pos(pos), m_nKnown(locale == nullptr ? 0 : -1)
        {
        }
        bool operator()()
        {
            if (m_nKnown < 0)
                m_nKnown = IsAutoMatchCandidate(m_locale, m_list, m_pos) ? 1 : 0;
            return m_nKnown != 0;
        }

    private:
        HAMLOCALE m_locale;
        CSegmentList& m_list;
        POSITION m_pos;
        int m_nKnown;
    };

    void GetTMMatches(double& best, CUString& text, int bestOnly, AutoMatchCandidacy& amCandidate);
    void GetLocalMatches(double& best, int bestOnly, AutoMatchCandidacy& amCandidate);
    // nSeg: -10 to start; -10 again when there is none.
    void GetNextMatch(int& nSeg);
    // Tries AutoMatch on a candidate; TRUE when a record was added.
    bool AddAdaptedMatch(const CUString& candSource, const CUString& candTranslation, bool local, int bestOnly,
                         long id, double& best);
    bool IsFull() const { return m_ClosestMatches.GetCount() >= m_nClosestLimit; }

    CK63CmnDoc* m_pDoc;
    IK63TMObj* m_pTMObj = NULL;
    IK63TMOObj* m_pTMOObj = NULL;
    int m_bODBC = 0;
    CUndoSegDataArr* m_pDataArr = NULL;
    double m_dAcceptance = 0.0;
    double m_dHighestScore = 0.0;
    double m_dAdmissionBound = 0.0;
    long m_nClosestLimit = 0;
    long m_nSourceCP = 0;
    long m_nWordWindowUpper = 0;
    long m_nWordWindowLower = 0;
    CSegTok* m_pSegTok = NULL;
    int m_bSegTyped = 0;
    CUString m_strSegType;
    CString m_strSourceLang;
    CString m_strTargetLang;
    CMatchCmp m_Comparer;
    double m_dInitialAcceptance = 0.0;
    DWORD m_dwSourceLCID = 0;
    std::unique_ptr<CTMFormat> m_pFormat;
    CSegmentList m_SegItems;
    CSegmentList m_SimpleSeg;
    POSITION m_posSourceHint = NULL;
    POSITION m_posTranHint = NULL;
    int m_nSegNum = 0;
    std::unique_ptr<CSegItemList> m_pSegItemList;
    int m_bFOU = 0;
    // Kept from candidate to candidate for their room.
    CSegTextRuns m_CandidateRuns;
    std::unique_ptr<CSegTokList> m_pCandidateTokens = std::make_unique<CSegTokList>();
};
