// CBaseScribeView: the lowest layer of every segment view. It turns one
// segment of a segment list into runs, shapes and places them, breaks them
// into lines at a width, orders each line visually and paints it, and
// keeps the layout of each painted segment. The view above it supplies the
// list, the fonts, the symbols and the placeholders through the pure
// virtual operations.
#pragma once

#include "afxui/afxwin.h"
#include "textcore/segment.h"
#include "views/scribelayout.h"

// Width of the column of segment numbers at the left of a segment view.
constexpr int NUMBER_COLUMN_WIDTH = 50;

class CUndoSegList;
class CUndoSegDataArr;
class CSourceView;
class CScribeFontSet;
struct IMultiLanguage2;
struct IMLangFontLink2;

class CBaseScribeView : public CView {
public:
    ~CBaseScribeView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // Own virtual operations, in slot order.
    virtual void ResetFontSettings();
    virtual void RemoveCachedPositions();
    virtual int GetLineHeight(CDC* pDC);
    virtual COLORREF GetLevelColor(int nDepth);
    virtual int GetNumSegments() = 0;
    virtual int GetNumLines() = 0;
    virtual CUndoSegList& GetSegList() = 0;
    virtual void GetTextOutWidths(HDC hdc, SIZE& sizeTab, SIZE& sizeNbsp, SIZE& sizeLineSep) = 0;
    virtual int TextOutY(HDC hdc, int x, int y, const WCHAR* pch, int n) = 0;
    virtual LOGFONTA& GetLogFont() = 0;
    virtual DWORD GetCodePage() = 0;
    virtual DWORD GetWinCodePage() = 0;
    virtual CSegment* GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int n,
                                             POSITION& posItem) = 0;
    virtual int GetGenericDepthForPos(POSITION pos) = 0;
    virtual void DrawSpecialSymbol(CDC* pDC, int x, int y, WORD kind) = 0;
    virtual void OnSetCaret(int n) = 0;
    virtual void GetClientorPrintRect(RECT* pRect) = 0;
    virtual void GetDrawingArea(CRect& rect) = 0;
    virtual BOOL IsViewInSameScrollingGroup(CSourceView* pView) = 0;
    virtual void OnDelete();

    // What the layout asks of the document (the view above answers from
    // its document): whether stand-alone tags show their text, and the
    // segment data records (for the lock bit).
    virtual BOOL IsShowFormatting();
    virtual CUndoSegDataArr* GetSegDataArray();

    // Incremental repaint of an edited segment. nDelta 0: the segment was
    // edited in this view; otherwise another view of the scrolling group
    // changed the segment's row height by nDelta. FALSE: repaint in full.
    BOOL UpdateHintedSegment(long nSeg, int nDelta);
    // The segment number an update hint names; 0 when it names none.
    virtual long HintSegment(CObject* pHint);
    // Scroll-together: the tallest row (separator included) of segment
    // nSeg among the other aligned views of the group, 0 when none; and
    // the news to them that this view's row changed by nDelta.
    virtual long GetGroupRowHeight(int nSeg, CDC* pDC);
    virtual void NotifyGroupRowChange(long nSeg, int nDelta);
    // The band painted by the last incremental update (empty when none):
    // whoever tracks damage reads it.
    CRect m_rectLastUpdate;

    // The composition states of characters nFirst .. nLast - 1 of a run at
    // x, y whose first character is character nRunOffset of the caret item.
    void IMEDrawFormatting(CDC* pDC, long x, long y, const WCHAR* pRun, int nRunOffset, int nFirst, int nLast);

    // How many of the run's characters lie in the Unicode ranges of hFont.
    int GetInRangeChars(CDC* pDC, HFONT hFont, CSItem* pRun);

    // Layout modes of PaintRunLines and DrawSegmentGetSize.
    enum { LAYOUT_PAINT = 0, LAYOUT_POSITIONS = 1, LAYOUT_MEASURE = 2 };

    // Layout records, for the views above and their tests.
    CList<CSegUniData, CSegUniData&>& GetLayoutCache() { return m_listLayouts; }

protected:
    CBaseScribeView();

    // Run lists.
    CSItemList* BuildParaRunList(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, CSegUniData& ud);
    BOOL CheckJoinUnderline(CSItem& run, int& bJoinAfter);
    void CheckEmbeddedPunct(CSItem& run);
    CSegUniData* FindSegUData(int nSeg, POSITION* pPos);
    void InvalidateAllViews(BOOL bErase);
    BOOL DrawUpdatedLines(CDC* pDC, CSegUniData* pOld, CSegUniData* pNew, int nLines);
    int FindSameBottomLines(CSegUniData* pOld, CSegUniData* pNew, int nDiff);

    // Shaping, placing and line breaking.
    void ShapePlaceRunItem(CDC* pDC, CSItem& run, int bMeasure);
    void ShapePlaceRunList(CDC* pDC, CSItemList* pRuns, CSItemList* pOldRuns);
    static void CopyShapePlace(CSItem* pDst, int nDstFrom, CSItem* pSrc, int nSrcFrom, int n);
    void CalcAdvances(CDC* pDC, CSItem* pRun, int nFrom, int n);
    BOOL GetLogicalItemWidths(CSItem* pRun);
    int BreakRun(CDC* pDC, CSItem* pRun, int nAvail, int bForce, int bAnywhere, CSItem& tail, int& nBreak);
    POSITION BuildVisualDisplayOrder(CSLineItem& line, int nRuns, CSItem**& ppVisual);
    long PaintRunLines(CDC* pDC, CSegUniData* pud, long x, long y, long nWidth, int nMode);

    // Painting.
    POSITION DrawSegmentGetSize(CDC* pDC, CList<CSegment, CSegment&>& list, POSITION pos, const CRect& rect,
                                long& nHeight, int nSeg, int nMode);
    POSITION PaintFormattedTextLine(CDC* pDC, CSLineItem& line, int nLineWidth, int x, long& y, int nRuns);
    void PaintFormattedTextItem(CDC* pDC, int x, long y, CSItem* pRun, int nFirst, int nCount);
    // While a composition is active: a run of the caret item that holds part
    // of it is marked (repainted first when bRepaint), and the running
    // offset into the caret item moves past the run.
    bool IsComposing() const { return m_arrIMEFormat.GetSize() > 0 && m_nIMEStart != m_nIMEEnd; }
    void MarkComposition(CDC* pDC, CSItem* pRun, int drawX, long y, bool bRepaint);
    void InitDrawingObjects(CDC* pDC);
    void SelectDrawingObjects(CDC* pDC, CSItem* pRun);
    void RestoreDrawingObjects(CDC* pDC);
    void InvertPat(CDC* pDC, int x, int y, int cx, int cy);

    // Fonts.
    void SelectFont(CDC* pDC, CSItem* pRun);
    SCRIPT_CACHE* GetCache(CSItem* pRun);
    BOOL CreateLinkFont(CDC* pDC, CSItem* pRun);

    // Font linking.
    BYTE GetSid(CSItem* pRun, BYTE* pCharset);
    BOOL FallbackFont(CDC* pDC, const LOGFONTA& lfIn, LOGFONTA& lfOut, CSItem* pRun);
    BOOL FindInRangeFont(CDC* pDC, LOGFONTA& lf, HFONT hFont, CSItem* pRun, LOGFONTA& lfOut);

    static int StyleIndexOf(const CSItem* pRun);
    CScribeFontSet* FontSetOf(int nStyle);

public:
    LOGFONTA m_lfFound;
    CDC* m_pSelDC;
    CSItem* m_pSearchItem;
    int m_nBestCover;
    int m_nSelStyle;
    int m_nSelLink;
    CScribeFontSet* m_apFontSets[8];
    IMultiLanguage2* m_pMultiLanguage;
    IMLangFontLink2* m_pFontLink;
    HGDIOBJ m_hOrigFont;
    CFont* m_pNumFont;
    COLORREF m_crOldBk;
    COLORREF m_crOldText;
    int m_nOldBkMode;
    UINT m_nOldTextAlign;
    int m_nPrevLevel;
    CList<CSegUniData, CSegUniData&> m_listLayouts;
    int m_nCharHeight;
    int m_nReadingOrder;
    POSITION m_posDepthCache;
    int m_nDepthCacheSeg;
    int m_nDepthCache;
    SIZE m_sizeTab;
    SIZE m_sizeNbsp;
    SIZE m_sizeLineSep;
    CPen* m_pOldPen;
    CPen* m_pSymbolPen;
    CPen* m_pSeparatorPen;
    BOOL m_bLineScroll;
    BOOL m_bSingleSegment;
    int m_nFirstLine;
    BOOL m_bStrictFit;
    int m_nLineHeight;
    int m_nLineSegment;
    BOOL m_bAlignHeights;
    POSITION m_posCaret;
    int m_nCaretOffset;
    BOOL m_bCaretTrailing;
    CPoint m_ptCaret;
    CByteArray m_arrIMEFormat;
    int m_nFirstDrawn;
    int m_nLastDrawn;
    int m_nIMEStart;
    int m_nIMEEnd;
    int m_nIMERunOffset;
    BOOL m_bPrinting;
    BOOL m_bWideExtents;
    int* m_pnExtents;
    int m_nExtentsMax;

private:
    // Grows the scratch array of partial extents to n entries.
    BOOL GrowExtents(int n);
    // Advances of characters nFrom .. nFrom + n - 1 measured with the
    // display's text calls in the run's font (selected by the caller).
    void MeasureCharWidths(CDC* pDC, CSItem* pRun, int nFrom, int n, int* pOut);
};

// Index of the first tab, no-break space or line separator among the
// first n characters of p; -1 when there is none.
int FindTabOrNBSOrNL(const WCHAR* p, int n);
