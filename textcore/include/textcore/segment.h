// CSegment: one item of a segment list, either a run of text or one tag of
// the document's markup. Consecutive items with one segment number form a
// segment; items with one paragraph number form a paragraph.
#pragma once

#include "afx/archive.h"
#include "afx/collections.h"
#include "afx/object.h"
#include "textcore/segflags.h"
#include "textcore/ustring.h"

class CSegment : public CObject {
public:
    LONG m_nPara;      // paragraph number from the exchange file
    DWORD m_dwFlags;   // SEG_ flags
    LONG m_nTagId;     // an opening tag and its closing tag share it; 0 for text
    LONG m_nSegNum;    // 0 for the header items of an exchange document
    CUString m_strText; // the characters, or a tag's full markup

    CSegment();
    CSegment(const CSegment& other);
    void operator=(const CSegment& other);

    // Everything but the segment number: the exchange code finds the tag of a
    // translation that equals a tag being inserted.
    int operator==(const CSegment& other) const;

    void Serialize(CArchive& ar) override;
    ~CSegment() override;
};

// List items serialise themselves; a byte copy would lose the text.
template <>
void SerializeElements<CSegment>(CArchive& ar, CSegment* pElements, int nCount);
