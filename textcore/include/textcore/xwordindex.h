// CXWordIndex: an inverted index from key words to the numbers of the
// segments whose text holds them, so that a document can find the segments
// that share words with a segment without reading them all. The key words
// are those of GetKeyList.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "afx/object.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"

// The filings of one key word.
class CXWordEntry : public CObject {
public:
    CXWordEntry() : m_nFilings(0) {}
    CXWordEntry(const CXWordEntry& other) : CObject(), m_nFilings(0) { *this = other; }
    // The entry list stores entries by value.
    CXWordEntry& operator=(const CXWordEntry& other)
    {
        m_nFilings = other.m_nFilings;
        m_segments.Copy(other.m_segments);
        return *this;
    }

    long m_nFilings;
    // Element k is the segment of the k-th filing; a segment filed twice
    // under the word stands here twice.
    CArray<long, long> m_segments;
};

class CXWordIndex : public CObject {
public:
    CXWordIndex();
    ~CXWordIndex() override;
    CXWordIndex(const CXWordIndex&) = delete;
    CXWordIndex& operator=(const CXWordIndex&) = delete;

    // Files segment under each key word of text.
    void AddText(CUString& text, long segment, CString language, long codePage);
    // The segments from firstSegment on that share key words with the
    // segment at pos (all of its key words when allWords is non-zero), in
    // ascending order; returns their count.
    long FindMatchingSegments(CList<CSegment, CSegment&>& list, POSITION pos, CString language,
                              long codePage, long firstSegment, CArray<long, long>& result, int allWords);
    void Reset();

protected:
    // One entry per distinct key word, in the order the words were first filed.
    CList<CXWordEntry, CXWordEntry&> m_entries;
    // Key word (exact, case included) to its entry's position.
    CMap<CUString, const CUString&, POSITION, POSITION> m_words;
};
