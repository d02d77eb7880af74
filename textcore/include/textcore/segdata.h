// CSegData: the data record of one segment, indexed by segment number in the
// document's data array. Word counts, data flags and match score are
// archived; the first items of the segment in both lists and the cached word
// tokenizer live in memory only.
#pragma once

#include "afx/archive.h"
#include "afx/collections.h"
#include "afx/object.h"
#include "textcore/segflags.h"
#include "textcore/segtok_fwd.h"

class CSegData : public CObject {
public:
    DWORD m_dwWords;     // words of the source text
    DWORD m_dwAltWords;  // the same under the alternative counting rules
    LONG m_nFlags;       // SD_ flags
    double m_dScore;     // match score in percent; 0 when none
    POSITION m_posSource; // first item of the segment in the source list
    POSITION m_posTrans;  // first item of the segment in the translation list
    // Owned: deleted with the record. A tokenizer is cached in at most one
    // record, so a copy never takes it over.
    CSegTok* m_pTok;

    CSegData();
    // Copies the archived fields and both positions; no tokenizer.
    CSegData(const CSegData& other);
    // Copies the archived fields only: the target keeps its positions and
    // its tokenizer.
    void operator=(const CSegData& other);
    // Moving a record (the data array growing, or shifting elements on
    // insert and remove) carries everything with it, positions and tokenizer
    // included, as the framework's byte-wise moves did; the source is left
    // without positions and tokenizer.
    CSegData(CSegData&& other) noexcept;
    CSegData& operator=(CSegData&& other) noexcept;

    void Serialize(CArchive& ar) override;
    ~CSegData() override;
};

// Exchanges the four archived fields of two records (the undo records of the
// data array); positions and tokenizers stay where they are.
void SwapArchivedFields(CSegData& a, CSegData& b);

// Array elements serialise their archived fields only.
template <>
void SerializeElements<CSegData>(CArchive& ar, CSegData* pElements, int nCount);
