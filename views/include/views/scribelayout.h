// The cached layout of a segment: its runs (stretches of one script item,
// one format and one segment item), its lines and its break attributes.
// Records are copied by value into and out of the view's layout cache: a
// copy shares the text and attributes and gets none of the owned buffers.
#pragma once

#include "afx/collections.h"
#include "textcore/ustring.h"
#include "uniscribe/usp10.h"

// Run kinds (CSItem::m_bKind).
constexpr BYTE RUN_TEXT = 0;
constexpr BYTE RUN_EMPTY_ITEM = 1; // placeholder of an empty text item
constexpr BYTE RUN_TAG = 2;        // placeholder of a stand-alone tag
constexpr BYTE RUN_SYMBOL = 4;     // a tab, no-break space or line separator

// The flag of a run of a locked segment.
constexpr DWORD RUN_LOCKED = 0x10000000;

// Widths of the two placeholders.
constexpr int PLACEHOLDER_EMPTY_WIDTH = 9;
constexpr int PLACEHOLDER_TAG_WIDTH = 6;

class CSItem {
public:
    DWORD m_dwFlags;
    POSITION m_posItem;
    const WCHAR* m_pwcText;
    int m_cChars;
    WORD m_nScript;
    WORD m_wFontKey;
    SCRIPT_ANALYSIS m_sa;
    WORD* m_pwGlyphs;
    WORD* m_pwLogClust;
    SCRIPT_VISATTR* m_psva;
    int* m_piAdvance;
    GOFFSET* m_pGoffset;
    int m_cGlyphs;
    int m_nWidth;
    SCRIPT_LOGATTR* m_pLogAttr;
    int* m_piLogWidths;
    int m_bWhole;
    int m_nDepth;
    BYTE m_bKind;
    BYTE m_bHighlight;
    long m_x;
    long m_y;
    int m_bMissingGlyphs;
    int m_nAdvFilled;
    // Entries allocated in the glyph buffers and the cluster map; the
    // advances hold at least one entry a character too, since a run
    // measured through the display keeps one advance a character.
    int m_nGlyphCapacity;
    int m_nCharCapacity;

    CSItem();
    CSItem(const CSItem& other);
    ~CSItem();
    // Every field but the owned buffers, which the copy gets empty.
    CSItem& operator=(const CSItem& other);

    // Frees the five glyph buffers; the glyph count becomes 0.
    void FreeGlyphBuffers();
    // Allocates the glyph buffers for cMax glyphs and the characters of the
    // run, keeping those already big enough; FALSE when one fails.
    BOOL AllocGlyphBuffers(int cMax);
    // Gives back the room beyond the glyphs shaped: a layout is kept for
    // every segment shown, and the next shaping starts from the glyph count.
    void TrimGlyphBuffers();
    void FreeLogWidths();
};

typedef CList<CSItem, CSItem&> CSItemList;

class CSLineItem {
public:
    CSItemList* m_pRuns;
    POSITION m_posFirst;
    int m_nRuns;
    CSItem** m_ppVisual; // owned: m_nRuns runs left to right

    CSLineItem();
    CSLineItem(CSItemList* pRuns, POSITION posFirst);
    ~CSLineItem();
    CSLineItem(const CSLineItem&) = delete;
    CSLineItem& operator=(const CSLineItem&) = delete;
};

// The lines of a segment; deletes its records.
class CSLineList : public CList<CSLineItem*, CSLineItem*> {
public:
    CSLineList() : CList<CSLineItem*, CSLineItem*>(10) {}
    ~CSLineList() override;
    // Deletes the records from the nKeep-th on.
    void Truncate(int nKeep);
};

class CSegUniData {
public:
    CSItemList* m_pRuns;
    int m_nSegment;
    CSLineList* m_pLines;
    long m_x;
    long m_y;
    long m_nWrapWidth;
    long m_nHeight;
    CUString m_strText;
    COLORREF m_crNumber;
    SCRIPT_LOGATTR* m_pLogAttr;

    CSegUniData();
    CSegUniData(const CSegUniData&) = delete;
    ~CSegUniData();
    // A shallow copy: the owned pointers are shared, so whoever copies a
    // layout into the cache clears them in the original (ReleaseOwned).
    CSegUniData& operator=(const CSegUniData& other);
    void ReleaseOwned();
};
