// The layout records: runs, lines and a segment's layout.
#include "views/scribelayout.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// Leaves the pointer null, so freeing twice does no harm.
template <typename T>
void FreeBuffer(T*& p)
{
    std::free(p);
    p = nullptr;
}

// Keeps an existing buffer unless it has to grow; growing discards the old contents and returns
// zeroed memory. At least one element is allocated, so a null result means failure even for n = 0.
template <typename T>
BOOL GrowBuffer(T*& p, int n, bool grow)
{
    if (p != nullptr && !grow)
        return TRUE;
    std::free(p);
    p = static_cast<T*>(std::calloc((size_t)(n > 0 ? n : 1), sizeof(T)));
    return p != nullptr;
}

} // namespace

CSItem::CSItem()
{
    // Zeroes the whole object, which also makes its buffer pointers null. A member whose
    // constructor sets up state of its own would be wiped by this.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

CSItem::CSItem(const CSItem& other) : CSItem()
{
    *this = other;
}

CSItem::~CSItem()
{
    FreeGlyphBuffers();
    FreeLogWidths();
}

// Copies a run's description but none of its glyph buffers or logical widths, so the copy must be
// shaped before its text can be painted. The text and attribute pointers are shared, not owned:
// the destructor leaves them alone.
CSItem& CSItem::operator=(const CSItem& other)
{
    if (this == &other)
        return *this;
    FreeGlyphBuffers();
    FreeLogWidths();
    m_dwFlags = other.m_dwFlags;
    m_posItem = other.m_posItem;
    m_pwcText = other.m_pwcText;
    m_cChars = other.m_cChars;
    m_nScript = other.m_nScript;
    m_wFontKey = other.m_wFontKey;
    m_sa = other.m_sa;
    m_cGlyphs = 0;
    m_nWidth = other.m_nWidth;
    m_pLogAttr = other.m_pLogAttr;
    m_bWhole = other.m_bWhole;
    m_nDepth = other.m_nDepth;
    m_bKind = other.m_bKind;
    m_bHighlight = other.m_bHighlight;
    m_x = other.m_x;
    m_y = other.m_y;
    m_bMissingGlyphs = other.m_bMissingGlyphs;
    m_nAdvFilled = 0;
    return *this;
}

void CSItem::FreeGlyphBuffers()
{
    FreeBuffer(m_pwGlyphs);
    FreeBuffer(m_pwLogClust);
    FreeBuffer(m_psva);
    FreeBuffer(m_piAdvance);
    FreeBuffer(m_pGoffset);
    m_cGlyphs = 0;
    m_nGlyphCapacity = 0;
    m_nCharCapacity = 0;
}

BOOL CSItem::AllocGlyphBuffers(int cMax)
{
    // Glyph and character capacities are tracked apart, because a run can have more glyphs than
    // characters or fewer.
    const bool moreGlyphs = cMax > m_nGlyphCapacity;
    const bool moreChars = m_cChars > m_nCharCapacity;
    const int advances = cMax > m_cChars ? cMax : m_cChars;
    if (!GrowBuffer(m_pwGlyphs, cMax, moreGlyphs) || !GrowBuffer(m_psva, cMax, moreGlyphs) ||
        !GrowBuffer(m_pGoffset, cMax, moreGlyphs) || !GrowBuffer(m_piAdvance, advances, moreGlyphs || moreChars) ||
        !GrowBuffer(m_pwLogClust, m_cChars, moreChars)) {
        // On failure all buffers go, so a run is not left with some of them missing and capacities
        // that claim otherwise.
        FreeGlyphBuffers();
        return FALSE;
    }
    if (moreGlyphs)
        m_nGlyphCapacity = cMax;
    if (moreChars)
        m_nCharCapacity = m_cChars;
    return TRUE;
}

void CSItem::TrimGlyphBuffers()
{
    // Past this test there is at least one glyph, so no realloc below is asked for zero bytes.
    if (m_cGlyphs < 1 || m_cGlyphs >= m_nGlyphCapacity)
        return;
    const int advances = m_cGlyphs > m_cChars ? m_cGlyphs : m_cChars;
    auto trim = [](auto*& p, int n) {
        using T = std::remove_reference_t<decltype(*p)>;
        // If realloc fails the old, larger block stays valid and is kept.
        if (void* smaller = std::realloc(p, (size_t)n * sizeof(T)))
            p = static_cast<T*>(smaller);
    };
    trim(m_pwGlyphs, m_cGlyphs);
    trim(m_psva, m_cGlyphs);
    trim(m_pGoffset, m_cGlyphs);
    trim(m_piAdvance, advances);
    m_nGlyphCapacity = m_cGlyphs;
}

void CSItem::FreeLogWidths()
{
    FreeBuffer(m_piLogWidths);
}

CSLineItem::CSLineItem() : m_pRuns(NULL), m_posFirst(NULL), m_nRuns(0), m_ppVisual(NULL) {}

CSLineItem::CSLineItem(CSItemList* pRuns, POSITION posFirst)
    : m_pRuns(pRuns), m_posFirst(posFirst), m_nRuns(0), m_ppVisual(NULL)
{
}

CSLineItem::~CSLineItem()
{
    // Frees the array of pointers only; the runs belong to the segment's run list.
    delete[] m_ppVisual;
}

CSLineList::~CSLineList()
{
    Truncate(0);
}

// Removes records from the tail, so those kept stay at their line numbers. The list holds plain
// pointers, hence the delete.
void CSLineList::Truncate(int nKeep)
{
    while (GetCount() > nKeep)
        delete RemoveTail();
}

CSegUniData::CSegUniData()
    : m_pRuns(NULL), m_nSegment(-1), m_pLines(NULL), m_x(0), m_y(0), m_nWrapWidth(0), m_nHeight(0),
      m_crNumber(0), m_pLogAttr(NULL)
{
}

CSegUniData::~CSegUniData()
{
    delete m_pRuns;
    delete m_pLines;
    delete[] m_pLogAttr;
}

// Takes over the pointers without copying what they point to, so both objects then refer to the
// same runs, lines and attributes. One of them must call ReleaseOwned before it is destroyed, or
// they would be freed twice.
CSegUniData& CSegUniData::operator=(const CSegUniData& other)
{
    m_pRuns = other.m_pRuns;
    m_nSegment = other.m_nSegment;
    m_pLines = other.m_pLines;
    m_x = other.m_x;
    m_y = other.m_y;
    m_nWrapWidth = other.m_nWrapWidth;
    m_nHeight = other.m_nHeight;
    m_strText = other.m_strText;
    m_crNumber = other.m_crNumber;
    m_pLogAttr = other.m_pLogAttr;
    return *this;
}

void CSegUniData::ReleaseOwned()
{
    m_pRuns = NULL;
    m_pLines = NULL;
    m_pLogAttr = NULL;
}
