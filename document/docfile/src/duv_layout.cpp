#include "duv_layout.h"

#include <algorithm>
#include <cstring>

#include "afx/exceptions.h"
#include "document/k63basedoc.h"
#include "textcore/stringprefix.h"

namespace duv {
namespace {

// Reads little-endian values; every read is checked against the end.
class ByteCursor {
public:
    ByteCursor(const BYTE* p, size_t n) : m_p(p), m_nLeft(n) {}

    size_t Left() const { return m_nLeft; }

    void Skip(size_t n)
    {
        Need(n);
        m_p += n;
        m_nLeft -= n;
    }
    BYTE U8() { return static_cast<BYTE>(Take(1)); }
    WORD U16() { return static_cast<WORD>(Take(2)); }
    DWORD U32() { return static_cast<DWORD>(Take(4)); }
    double F64()
    {
        Need(8);
        double d;
        std::memcpy(&d, m_p, 8);
        Skip(8);
        return d;
    }

private:
    void Need(size_t n) const
    {
        if (n > m_nLeft)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    unsigned long long Take(size_t n)
    {
        Need(n);
        unsigned long long v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<unsigned long long>(m_p[i]) << (8 * i);
        Skip(n);
        return v;
    }

    const BYTE* m_p;
    size_t m_nLeft;
};

// Both string classes' forms, their prefix read as the strings read it.
void SkipString(ByteCursor& c)
{
    const textcore::ArchivedStringHeader header = textcore::DecodeStringHeader(c);
    if (header.Bytes() > c.Left())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    c.Skip(static_cast<size_t>(header.Bytes()));
}

// An element count that cannot be met by the bytes left is refused before
// any element is looked at.
DWORD Count(ByteCursor& c, size_t nMinElementBytes)
{
    DWORD n = c.U16();
    if (n == 0xFFFF)
        n = c.U32();
    if (n > c.Left() / nMinElementBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return n;
}

// What the containers hold: the number of records and items, and the
// highest segment number an item carries.
struct ContainerTally {
    size_t nRecords = 0;
    size_t nItems = 0;
    long nHighestSegment = 0;
};

void SkipDataArray(ByteCursor& c, ContainerTally& tally)
{
    const DWORD n = Count(c, SEGDATA_BYTES);
    c.Skip(n * SEGDATA_BYTES);
    tally.nRecords += n;
}

// Segment numbers index the data array: a number below 0 is damage.
void SkipSegmentList(ByteCursor& c, ContainerTally& tally)
{
    const DWORD n = Count(c, SEGMENT_FIXED_BYTES + MIN_STRING_BYTES);
    for (DWORD i = 0; i < n; ++i) {
        c.Skip(SEGMENT_FIXED_BYTES - 4); // paragraph, flags, tag id
        const long nSegment = static_cast<LONG>(c.U32());
        if (nSegment < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        tally.nHighestSegment = std::max(tally.nHighestSegment, nSegment);
        SkipString(c);
    }
    tally.nItems += n;
}

// Every segment has an item of its own in a list and a record in the data
// array, so no real document numbers a segment beyond their sum; a higher
// number would have the data array grown to it.
void CheckSegmentNumbers(const ContainerTally& tally)
{
    if (static_cast<size_t>(tally.nHighestSegment) > tally.nItems + tally.nRecords)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

} // namespace

Layout CheckLayout(const BYTE* pData, size_t nSize)
{
    Layout layout;
    if (nSize < 8) {
        layout.bEmpty = true;
        return layout;
    }
    ByteCursor c(pData, nSize);
    const double v = c.F64();
    // NaN fails both tests and is refused with the out-of-range versions.
    if (!(v >= 0.0 && v <= V012))
        AfxThrowArchiveException(CArchiveException::badIndex);
    layout.dVersion = v;

    if (v >= V011) {
        c.U32();        // password set
        SkipString(c);  // lock password
    }
    c.U32();            // source code page
    c.U32();            // target code page
    SkipString(c);      // source language
    SkipString(c);      // target language
    if (v >= V005)
        c.U32();        // target language fixed
    SkipString(c);      // data type
    SkipString(c);      // source file path
    if (v >= V006)
        SkipString(c);  // OpenTag time stamp
    c.U32();            // source segment count
    c.U32();            // translation segment count
    c.Skip(2 * DUV_LOGFONT_SIZE);
    if (v > V002)
        c.U32();        // reserved
    if (v >= V007) {
        c.U32();        // source goto marker
        c.U32();        // translation goto marker
    }
    if (v >= V008)
        c.U32();        // built from OpenTag
    DWORD dwFlags = 1;
    if (v >= V009)
        dwFlags = c.U32();
    if (v >= V012 && (dwFlags & DOCF_DATA_FIRST) == 0)
        AfxThrowArchiveException(CArchiveException::generic);

    ContainerTally tally;
    if (dwFlags & DOCF_DATA_FIRST) {
        SkipDataArray(c, tally);
        SkipSegmentList(c, tally);
        SkipSegmentList(c, tally);
    } else {
        SkipSegmentList(c, tally);
        SkipSegmentList(c, tally);
        if (v >= V004)
            SkipDataArray(c, tally);
    }
    CheckSegmentNumbers(tally);
    return layout;
}

} // namespace duv
