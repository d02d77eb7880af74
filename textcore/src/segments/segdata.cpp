// CSegData: copies that never share the owned tokenizer, and the 20-byte
// archive form (two word counts, the flags, the score as an IEEE double).
#include "textcore/segdata.h"

#include "textcore/segtok.h"

#include <utility>

// Manages a segment's data values and the tokenizer it owns through m_pTok. Copies take values but
// no tokenizer; moves hand over the tokenizer and both positions and clear them in the source, so
// only one object deletes it. Serialize and SwapArchivedFields deal with the same four value
// fields.
CSegData::CSegData()
    : m_dwWords(0)
    , m_dwAltWords(0)
    , m_nFlags(0)
    , m_dScore(0.0)
    , m_posSource(NULL)
    , m_posTrans(NULL)
    , m_pTok(NULL)
{
}

CSegData::CSegData(const CSegData& other)
    : CObject()
    , m_dwWords(other.m_dwWords)
    , m_dwAltWords(other.m_dwAltWords)
    , m_nFlags(other.m_nFlags)
    , m_dScore(other.m_dScore)
    , m_posSource(other.m_posSource)
    , m_posTrans(other.m_posTrans)
    , m_pTok(NULL)
{
}

// Unlike the copy constructor, this leaves the target's positions and tokenizer alone.
void CSegData::operator=(const CSegData& other)
{
    m_dwWords = other.m_dwWords;
    m_dwAltWords = other.m_dwAltWords;
    m_nFlags = other.m_nFlags;
    m_dScore = other.m_dScore;
}

CSegData::CSegData(CSegData&& other) noexcept
    : CObject()
    , m_dwWords(other.m_dwWords)
    , m_dwAltWords(other.m_dwAltWords)
    , m_nFlags(other.m_nFlags)
    , m_dScore(other.m_dScore)
    , m_posSource(std::exchange(other.m_posSource, nullptr))
    , m_posTrans(std::exchange(other.m_posTrans, nullptr))
    , m_pTok(std::exchange(other.m_pTok, nullptr))
{
}

CSegData& CSegData::operator=(CSegData&& other) noexcept
{
    // Without this check a self-move would delete the tokenizer that the object is to keep. The
    // assignment below is the copying one: it sets the four values and leaves the pointers to the
    // exchanges after it.
    if (this != &other) {
        delete m_pTok;
        *this = static_cast<const CSegData&>(other);
        m_posSource = std::exchange(other.m_posSource, nullptr);
        m_posTrans = std::exchange(other.m_posTrans, nullptr);
        m_pTok = std::exchange(other.m_pTok, nullptr);
    }
    return *this;
}

void CSegData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_dwWords << m_dwAltWords << m_nFlags << m_dScore;
    else
        ar >> m_dwWords >> m_dwAltWords >> m_nFlags >> m_dScore;
}

CSegData::~CSegData()
{
    delete m_pTok;
}

// Positions and tokenizers stay with their objects. A second swap restores the first state, so
// undo and redo can use the same call.
void SwapArchivedFields(CSegData& a, CSegData& b)
{
    std::swap(a.m_dwWords, b.m_dwWords);
    std::swap(a.m_dwAltWords, b.m_dwAltWords);
    std::swap(a.m_nFlags, b.m_nFlags);
    std::swap(a.m_dScore, b.m_dScore);
}

// MFC's general template archives raw bytes, which would put pointers into the archive.
template <>
void SerializeElements<CSegData>(CArchive& ar, CSegData* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        pElements[i].Serialize(ar);
}
