// CScribeView: a whole segment list over the base view's one-segment
// layout. Segments are stacked from the top segment down with a separator
// line and a column of number cells; a segment taller than the window puts
// the view into line mode. The list, font and code page default to the
// translation side; the source view overrides them.
#pragma once

#include "views/basescribeview.h"
#include "textcore/undoseglist.h"

class CFont;

class CScribeView : public CBaseScribeView {
    DECLARE_DYNCREATE(CScribeView)
public:
    CScribeView();
    ~CScribeView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    int GetNumSegments() override;
    int GetNumLines() override;
    CUndoSegList& GetSegList() override;
    void GetTextOutWidths(HDC hdc, SIZE& sizeTab, SIZE& sizeNbsp, SIZE& sizeLineSep) override;
    int TextOutY(HDC hdc, int x, int y, const WCHAR* pch, int n) override;
    LOGFONTA& GetLogFont() override;
    DWORD GetCodePage() override;
    DWORD GetWinCodePage() override;
    CSegment* GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int n,
                                     POSITION& posItem) override;
    int GetGenericDepthForPos(POSITION pos) override;
    void DrawSpecialSymbol(CDC* pDC, int x, int y, WORD kind) override;
    void OnSetCaret(int n) override;
    void GetClientorPrintRect(RECT* pRect) override;
    void GetDrawingArea(CRect& rect) override;
    BOOL IsViewInSameScrollingGroup(CSourceView* pView) override;
    void ResetFontSettings() override;
    void RemoveCachedPositions() override;
    void OnDelete() override;

    // Own slots.
    virtual void DrawSegNum(CDC* pDC, CRect& rect, int nSeg, int nHighlight);
    virtual CFont* GetNumFont();
    virtual void GetSegSize(int nSeg, CRect* pRect, CDC* pDC);
    virtual int GetLineInSeg(POSITION pos, int nOffset);
    virtual void HighlightSegNum(int nSeg, int nHighlight);
    virtual void GetBothSegPositions(POSITION pos, CPoint* pTopLeft, CPoint* pBottomRight);
    virtual CRect GetViewsSegSize(int nSeg);
    virtual void GetDrawSize(CDC* pDC, CObject* pHint, CRect* pRect);
    virtual CPoint GetTextPos(POSITION pos, int nOffset, int nTrailing);
    virtual void SelectPoint(CPoint pt, int a, int nWithMarkers, int b);
    virtual void InvertText(CDC* pDC, POSITION posFrom, POSITION posTo, int nFrom, int nTo, int bClear);
    virtual DWORD GetCurSegNumColour(long nSeg);
    virtual void SetCurSegNumColour(long nSeg, DWORD colour);
    virtual POSITION GetTopPosition(int nSeg);

    // Whether an item is drawn: text items, stand-alone tags, and every
    // item while the document shows its formatting.
    BOOL IsDrawable(const CSegment& item);

    // Top-position cache: where the first element of m_nTopSegment lies
    // and the format bits and generic depth in force before it.
    DWORD m_dwTopFormat;
    int m_nTopDepth;
    int m_nSegBeforeTop;
    int m_nTopSegment;
    POSITION m_posTop;
    DWORD m_dwFormatCache;
    int m_nPrintSegment;
    int m_nLastPrintSegment;

    long GetGroupRowHeight(int nSeg, CDC* pDC) override;
    void NotifyGroupRowChange(long nSeg, int nDelta) override;
    long HintSegment(CObject* pHint) override;

protected:
    // The x of character nIndex inside a run, from the run's left edge.
    int XInRun(CSItem& run, int nIndex, BOOL bTrailing);
    // The first run shown of a layout: in line mode and single-segment
    // mode the first run of line m_nFirstLine.
    POSITION FirstShownRun(CSegUniData& ud);

    DECLARE_MESSAGE_MAP()
};
