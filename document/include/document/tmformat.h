// CTMFormat: a document segment as the one string the translation memory,
// machine translation and the matching code exchange ("TM string"), and back.
// Text runs are written with "<", ">", "&" and the no-break space escaped;
// bold, italic and underline as <B> <I> <U>; the document's inline tags as
// numbered pairs <n> </n> and placeholders <n/>. A source segment and its
// translation converted together carry the same number for the same tag.
#pragma once

#include "afx/collections.h"
#include "afx/object.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"

#include <vector>

struct CSegTextRuns;

// Kind words of a chunk.
constexpr DWORD CHUNK_INVISIBLE = 0;
constexpr DWORD CHUNK_TEXT = 0x20;
constexpr DWORD CHUNK_NUMBERED = 0x800000;
constexpr DWORD CHUNK_PLACEHOLDER = 0x40000000;

// Mode bits of the chunk-list steps.
constexpr int TMF_SOURCE = 0x1;
constexpr int TMF_TRANSLATION = 0x2;
constexpr int TMF_SKIP_EMPTY_TAGS = 0x10;
constexpr int TMF_NO_GROUP_WIDENING = 0x40;

// One written element of a segment and the list items it stands for.
class CChunk {
public:
    std::vector<POSITION> m_before; // items carried in front of it
    std::vector<POSITION> m_items;  // its own items
    std::vector<POSITION> m_after;  // items carried behind it
    LONG m_nId = 0;                 // tag number, 0 = none
    DWORD m_dwKind = CHUNK_INVISIBLE;
    int m_bOrphan = 0;
    int m_bInclude = 1;             // 0: not written

    bool IsInvisible() const { return m_dwKind == CHUNK_INVISIBLE; }
    bool IsText() const { return m_dwKind == CHUNK_TEXT; }
    bool IsVisible() const { return m_nId != 0 && m_dwKind != 0; }
    bool IsSimpleFormatting() const;
    bool IsNumberedTag() const { return m_nId != 0 && (m_dwKind & ~0x80000000u) == CHUNK_NUMBERED; }
    bool IsOpening() const { return (m_dwKind & 0x80000000u) == 0; }
};

typedef CList<CChunk, CChunk&> CChunkList;
typedef CList<CSegment, CSegment&> CSegmentList;

class CTMFormat : public CObject {
public:
    explicit CTMFormat(int bIndependentNumbering = 0);
    ~CTMFormat() override;

    // The TM string of the segment whose first item is at pos.
    CUString ConvertToTMFormat(CSegmentList& list, POSITION pos, int bSkipEmptyTags);
    // A source segment and its translation with matching numbers; the
    // strings are left in m_strSourceTM and m_strTranslationTM.
    void ConvertToTMFormat(CSegmentList& srcList, CSegmentList& tranList, POSITION posSrc,
                           POSITION posTran, int bSkipEmptyTags);

    // 1 and "K" or "$" when the segment before is a type mark, else 0 and "".
    static int GetSegmentType(CSegmentList& list, POSITION pos, CUString& type);

    // Appends the items of a TM string; returns the number of tags made.
    static int ConvertTMStringToSegList(CUString& tmString, CSegmentList* list);
    // The text items that ConvertTMStringToSegList would make, as runs (the
    // runs may point into tmString, which must outlive them).
    static void ReadTMStringTextRuns(const CUString& tmString, CSegTextRuns& runs);

    // Appends the stored translation rebuilt onto the document segment's own
    // tags; non-zero when the document's formatting could not be reproduced.
    int BuildTranslationSegList(CSegmentList& docList, POSITION pos, CSegmentList& outList,
                                CUString& tmSource, CUString& tmTranslation, int bSkipEmptyTags);

    // Drops from both strings the tags that are repeated, unpaired or
    // missing on the other side, and collapses redundant pairs.
    void ValidateTMFormatStrings(CUString& src, CUString& tran);

    // A copy of every item with the text of every text item emptied.
    static void BuildNoTextTranslationSegList(CSegmentList& source, CSegmentList& out);
    // 1 when b has the formatting structure of a.
    static int CompareSimpleFormatting(CSegmentList& a, CSegmentList& b);
    // The segment reduced to text, B/I/U and renumbered tags; returns the
    // number of non-text items written.
    static int ConvertSLtoSimpleSL(CSegmentList& list, POSITION pos, CSegmentList& out,
                                   int bSkipEmptyTags);

    CUString m_strSourceTM;
    CUString m_strTranslationTM;

    // The steps, public for the matching code and the tests.
    void MakeChunkList(int mode);
    void MakeChunkList(CSegmentList& list, POSITION pos, CChunkList& chunks, CSegmentList* otherList,
                       CChunkList* otherChunks, int mode);
    static int IsOrphanTag(CSegmentList& list, POSITION pos, POSITION firstText, POSITION lastText,
                           int mode, int& bStraddle);
    static void SimplifyChunkList(CSegmentList& srcList, CChunkList& srcChunks, CSegmentList* tranList,
                                  CChunkList* tranChunks);
    static int ValidateChunkList(CSegmentList& listA, CChunkList& a, CSegmentList* listB, CChunkList* b);
    CUString ChunkListToTMString(int mode);

    CChunkList& SourceChunks() { return m_srcChunks; }
    CChunkList& TranslationChunks() { return m_tranChunks; }

private:
    static CUString ChunksToString(CSegmentList& list, CChunkList& chunks);
    static CUString GetSpecialTagText(DWORD kind);

    int m_bIndependentNumbering;
    int m_bHasType = 0;
    CUString m_strType;
    LONG m_nTagCounter = 0;
    CSegmentList* m_pSrcList = nullptr;
    POSITION m_posSrc = NULL;
    CSegmentList* m_pTranList = nullptr;
    POSITION m_posTran = NULL;
    CChunkList m_srcChunks;
    CChunkList m_tranChunks;
};
