// The laid-out form of a tagged text: lines of script items, each a piece of
// one run in one script, shaped and placed with the font of its markup.
#pragma once

#include "afx/windef.h"
#include "termbase/ui/textrun.h"
#include "uniscribe/usp10.h"

#include <memory>
#include <vector>

class CDC;

struct CScriptItem {
    DWORD m_Flags = 0;
    int m_Start = 0; // in the run's text
    int m_Count = 0; // UTF-16 units; 0 for the item of an empty run
    SCRIPT_ANALYSIS m_Analysis{};
    POSITION m_RunPos = nullptr;
    CTextRun* m_pRun = nullptr;
    std::vector<WORD> m_Glyphs;
    std::vector<WORD> m_Clusters;
    std::vector<SCRIPT_VISATTR> m_VisAttrs;
    std::vector<int> m_Advances;
    std::vector<GOFFSET> m_Offsets;
    int m_GlyphCount = 0;
    int m_Link = 0;
    int m_Width = 0;
    // Set by the edit control on items whose characters it changed or
    // shifted, so that relayout never reuses their old shapes.
    DWORD m_Changed = 0;
    RECT m_Rect{}; // relative to the text's rectangle

    BOOL IsRightToLeft() const { return (m_Analysis.s.uBidiLevel & 1) != 0; }
    // Equal count, flags, start and run.
    BOOL IsSameAs(const CScriptItem& other) const;
    POINT GetCaretPoint(int offset, BOOL trailing) const;
    // The whole item, or its logical start up to x, or x up to its logical end.
    void InvertPart(CDC* pDC, int x, BOOL fromStart, BOOL whole) const;
    void InvertSpan(CDC* pDC, POINT start, int endX) const;
};

struct CTextLine {
    // While the line is built, left holds the width used so far.
    RECT m_Rect{};
    POSITION m_RunPos = nullptr;
    CTextRun* m_pRun = nullptr;
    int m_CharStart = 0;
    std::vector<std::unique_ptr<CScriptItem>> m_Items; // logical order

    // An unchanged item of the line that IsSameAs item: handed over
    // (removed from the line) when remove is set, else only looked at.
    std::unique_ptr<CScriptItem> TakeMatchingItem(const CScriptItem& item);
    const CScriptItem* FindMatchingItem(const CScriptItem& item) const;
};
