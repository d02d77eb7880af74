// CSourceView: the read-only segment view of the editor over the source
// list of a CK63SubstDoc: number cells, a caret moved by keys and mouse, a
// selection, scrolling by segments (line by line inside a segment taller
// than the window) and scrolling together with the other views of its
// group. The base of the translation view and of the editor's panes.
#pragma once

#include "views/scribeview.h"

#include <memory>

class CK63SubstDoc;

class CSourceView : public CScribeView {
    DECLARE_DYNCREATE(CSourceView)
public:
    CSourceView();
    ~CSourceView() override;

    // View-type bits carried by update hints and scroll groups.
    enum : long { VIEW_SOURCE = 1, VIEW_TRAN = 2 };

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    LOGFONTA& GetLogFont() override;
    DWORD GetCodePage() override;
    DWORD GetWinCodePage() override;
    void OnSetCaret(int bCancelIME) override;
    BOOL IsViewInSameScrollingGroup(CSourceView* pView) override;
    BOOL IsShowFormatting() override;
    CUndoSegDataArr* GetSegDataArray() override;
    void OnDelete() override;
    void DrawSegNum(CDC* pDC, CRect& rect, int nSeg, int nHighlight) override;
    void HighlightSegNum(int nSeg, int nHighlight) override;
    CRect GetViewsSegSize(int nSeg) override;
    void GetDrawSize(CDC* pDC, CObject* pHint, CRect* pRect) override;
    void SelectPoint(CPoint pt, int bDisplay, int nWithMarkers, int n) override;
    void InvertText(CDC* pDC, POSITION posFrom, POSITION posTo, int nFrom, int nTo, int bClear) override;
    POSITION GetTopPosition(int nSeg) override;
    COLORREF GetLevelColor(int nLevel) override;
    void ResetFontSettings() override;

    // Own slots.
    virtual void ClearSelection(int bRepaint);
    virtual void DisplaySegment(long nSeg);
    virtual long GetViewType();
    virtual CUndoSegList& GetUndoSegList();
    virtual CString GetLC();
    // The colour of a segment's number cell; non-zero when a score shows.
    virtual int GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int n);
    virtual void ScrollToCurLine();
    virtual void OnLRButtonDown(UINT nFlags, CPoint point);
    virtual void OnLRButtonUp(UINT nFlags, CPoint point);
    // The format-paint selection: shown or cleared with the mode, moved to
    // the next or previous group.
    virtual void InvertPaintSel();
    virtual void NextPaintSel(int bForward);

    CK63SubstDoc* GetSubstDoc() const;
    int GetLastVisibleSegment() const { return m_nLastDrawn; }
    int GetVScrollPos() const { return m_nTopSegment; }
    BOOL HasFocus() const { return m_bHasFocus; }
    BOOL IsScrollTogether();

    // Scroll-group operations: every view of the group when the document
    // scrolls them together, this view alone otherwise.
    void ScrollViewsWindow(int dx, int dy);
    void SetViewsScrollPos(int nBar, int nPos, BOOL bRedraw);
    void InvalidateViews(BOOL bErase);

    // Scrolling.
    BOOL DoVScroll(UINT nCode);
    void ScrollView(UINT nCode);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    BOOL m_bRTLCharset;
    BOOL m_bHasFocus;
    BOOL m_bCaretHidden;
    POSITION m_posPrevCaret;
    int m_nPrevCaretOffset;
    CPoint m_ptSelStart;
    POSITION m_posSelStart;
    int m_nSelStart;
    CPoint m_ptSelEnd;
    POSITION m_posSelEnd;
    int m_nSelEnd;
    BOOL m_bMouseSelect;
    BOOL m_bNumberSelect;
    long m_nSelFirstSeg;
    long m_nSelLastSeg;
    int m_nZoomLines;
    UINT_PTR m_nTipTimer;

    // Segment tooltips: rebuilt for the shown segments after each redraw.
    void GenerateToolTips();

    // ---- The tooltip control, the palette, the style fonts, word jumps
    // ---- and the number cells of a selection (sourceview_window.cpp,
    // ---- sourceview_words.cpp, sourceview_cells.cpp).
    // The segment tooltips' control: made with the window, handed every
    // message the view's thread takes for it.
    CToolTipCtrl m_toolTip;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame's application palette becomes the realised one when the
    // view is activated.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // The characters the caret moves from nOffset of element pos: by
    // character stops, or by words (bWord) as Ctrl+Left and Ctrl+Right do.
    int FindJumpWord(int bWord, POSITION pos, int nOffset, int bForward);
    // Records the whole segments a selection covers and repaints the shown
    // number cells (all of them, with no range, when bClear is set).
    virtual void InvertSegNum(CUndoSegList& list, POSITION posFrom, POSITION posTo, CDC* pDC, int bClear);
    // The cached font for the bold (0x400), italic (0x1000) and underline
    // (0x4000) bits of nFlags over the view's font.
    CFont* GetTextFont(long nFlags);
    // The number cell of a shown segment; empty when it is not shown.
    void GetSegCurrentSize(int nSeg, CRect* pRect);

protected:
    std::unique_ptr<CFont> m_apTextFonts[8];
    void DeleteTextFonts();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // ---- end of the block

    // Text the view converts or measures goes through the ANSI code page.
    void SetCodePage();

    // The caret's moves: one character stop, across elements of a segment.
    void StepRight(BOOL bWord);
    void StepLeft(BOOL bWord);
    // The selection follows the caret when Shift is down or the mouse drags.
    void ExtendSelectionToCaret();
    // A click in format-paint mode: the group of tags around the point (the
    // next enclosing one on a click inside the current group).
    BOOL SelectPaintGroup(CPoint point);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT nIDEvent);
    DECLARE_MESSAGE_MAP()
};
