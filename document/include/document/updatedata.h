// CUpdateData: the hint that tells the views which segments changed.
#pragma once

#include "afx/object.h"
#include "win/types.h"

class CUpdateData : public CObject {
    DECLARE_DYNCREATE(CUpdateData)
public:
    CUpdateData() = default;
    explicit CUpdateData(long nSeg) : m_nFirst(nSeg), m_nLast(nSeg) {}
    operator CObject*() { return this; }

    long m_nFirst = 0;
    long m_nLast = 0;
};

// Bit of a hint's mask that asks for the segment-number cells of the
// CUpdateData range to be redrawn.
constexpr LPARAM HINT_SEGNUM = 0x1000;
