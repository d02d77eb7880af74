// CSegment: copies, equality and the archive form (four 32-bit numbers, then
// the text in the CUString archive form).
#include "textcore/segment.h"

// Gives a segment item its copying, comparison and archive form. Copies carry all five fields, and
// both branches of Serialize must keep them in the same order.
CSegment::CSegment()
    : m_nPara(0)
    , m_dwFlags(0)
    , m_nTagId(0)
    , m_nSegNum(0)
{
}

CSegment::CSegment(const CSegment& other)
    : CObject()
    , m_nPara(other.m_nPara)
    , m_dwFlags(other.m_dwFlags)
    , m_nTagId(other.m_nTagId)
    , m_nSegNum(other.m_nSegNum)
    , m_strText(other.m_strText)
{
}

void CSegment::operator=(const CSegment& other)
{
    m_nPara = other.m_nPara;
    m_dwFlags = other.m_dwFlags;
    m_nTagId = other.m_nTagId;
    m_nSegNum = other.m_nSegNum;
    m_strText = other.m_strText;
}

// m_nSegNum is left out, so two items that differ only in their segment number are equal.
int CSegment::operator==(const CSegment& other) const
{
    return m_nPara == other.m_nPara && m_dwFlags == other.m_dwFlags
        && m_nTagId == other.m_nTagId && m_strText == other.m_strText;
}

void CSegment::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nPara << m_dwFlags << m_nTagId << m_nSegNum << m_strText;
    else
        ar >> m_nPara >> m_dwFlags >> m_nTagId >> m_nSegNum >> m_strText;
}

CSegment::~CSegment() = default;

// Elements hold a string object, whose raw bytes would mean nothing in an archive, so each one
// goes through its own Serialize.
template <>
void SerializeElements<CSegment>(CArchive& ar, CSegment* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        pElements[i].Serialize(ar);
}
