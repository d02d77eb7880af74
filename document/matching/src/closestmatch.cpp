// CClosestMatch: one candidate of a matcher's result.
#include "document/tmmatch.h"

#include "afx/archive.h"

CClosestMatch::CClosestMatch() = default;

CClosestMatch::CClosestMatch(const CClosestMatch& other) : CObject()
{
    *this = other;
}

CClosestMatch& CClosestMatch::operator=(const CClosestMatch& other)
{
    // Without this test a self-assignment would empty m_TranList before copying from it.
    if (this == &other)
        return *this;
    m_strSource = other.m_strSource;
    m_strSecond = other.m_strSecond;
    m_strTranslation = other.m_strTranslation;
    m_strFourth = other.m_strFourth;
    m_TranList.RemoveAll();
    // The items are copied one by one, so each record has its own translation list.
    for (POSITION pos = other.m_TranList.GetHeadPosition(); pos != NULL;) {
        CSegment item = other.m_TranList.GetNext(pos);
        m_TranList.AddTail(item);
    }
    m_dScore = other.m_dScore;
    m_bMemoryStyle = other.m_bMemoryStyle;
    m_nTID = other.m_nTID;
    m_strLanguage = other.m_strLanguage;
    m_bIdentified = other.m_bIdentified;
    return *this;
}

CClosestMatch::~CClosestMatch() = default;

void CClosestMatch::Serialize(CArchive& ar)
{
    // m_TranList is not written, so a loaded record keeps whatever list it had. Both branches must
    // name the fields in the same order.
    if (ar.IsStoring()) {
        ar << m_strSource << m_strSecond << m_strTranslation << m_strFourth;
        ar << m_dScore << m_bMemoryStyle << m_nTID << m_strLanguage << m_bIdentified;
    } else {
        ar >> m_strSource >> m_strSecond >> m_strTranslation >> m_strFourth;
        ar >> m_dScore >> m_bMemoryStyle >> m_nTID >> m_strLanguage >> m_bIdentified;
    }
}

int AreIdenticalSegLists(CSegmentList& a, CSegmentList& b)
{
    // Two empty lists do not count as identical, so records without a rebuilt translation are not
    // taken for duplicates of each other.
    if (a.GetCount() == 0 || a.GetCount() != b.GetCount())
        return 0;
    POSITION pa = a.GetHeadPosition();
    POSITION pb = b.GetHeadPosition();
    while (pa != NULL && pb != NULL) {
        const CSegment& x = a.GetNext(pa);
        const CSegment& y = b.GetNext(pb);
        // Only flags and text are compared; segment numbers play no part.
        if (x.m_dwFlags != y.m_dwFlags || x.m_strText != y.m_strText)
            return 0;
    }
    return 1;
}
