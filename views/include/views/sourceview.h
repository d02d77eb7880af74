// CSourceView: the read-only segment view of the editor over the source
// list of a CK63SubstDoc: number cells, a caret moved by keys and mouse, a
// selection, scrolling by segments (line by line inside a segment taller
// than the window) and scrolling together with the other views of its
// group. The base of the translation view and of the editor's panes.
#pragma once

#include "views/scribeview.h"
#include "afxui/afxole.h"

#include <memory>
#include <vector>

class CK63SubstDoc;
class CFindReplaceDlg;
class CGotoDlg;
class CCmdUI;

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
    // Drops the selection (no repaint); bMoveCaret puts the caret on the first row.
    virtual void ClearSelection(int bMoveCaret);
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


    // ---- Find and replace, go to and markers, split and join, printing ----
public:
    // Find and replace (sourceview_find.cpp). The resume points are where
    // the last match started (forward, one character on) and ended.
    CUString m_strFind;
    CUString m_strReplace;
    BOOL m_bSearchDown = TRUE;
    BOOL m_bMatchCase = FALSE;
    BOOL m_bWholeWord = FALSE;
    POSITION m_posFindFwd = NULL;
    int m_nFindFwd = 0;
    POSITION m_posFindBack = NULL;
    int m_nFindBack = 0;
    CFindReplaceDlg* m_pFindDlg = NULL;

    BOOL FindNext(int bDown, int bMatchCase, int bWholeWord, int bReplaceAll);
    // A search ran off an end of the list: may restart it at the other end.
    virtual BOOL ContinueFindOperation(CUndoSegList& list, POSITION& pos, int bDown, int& bAsk, int bReplaceAll,
                                       int& nBack, int& nFwd);
    BOOL IsValidWordFind(POSITION posBefore, POSITION posAfter);
    // The dialog's first text: the selected text of one segment, else the
    // last search text; new[] for the caller, NULL when empty.
    WCHAR* GetFindString(int bUseLast);
    afx_msg LRESULT OnFindMsg(WPARAM wParam, LPARAM lParam);
    // Opens the modeless find dialog over the selection (or the caret);
    // nothing when one is open already.
    void DoFindReplace(BOOL bFindOnly, BOOL bReplaceAllowed);
    afx_msg void OnFind();
    afx_msg void OnUpdateFind(CCmdUI* pCmdUI);
    afx_msg void OnFindnext();
    afx_msg void OnFindnextReverse();
    afx_msg void OnUpdateFindnext(CCmdUI* pCmdUI);
    void ReplaceCurrent();
    BOOL DeleteSelection(int bForward, int bUpdate);
    // Replaces the selection (or inserts at the caret) line by line, one
    // line a segment; the line breaks in pText are overwritten.
    void ReplaceSelection(WCHAR* pText, int bSelect);

    // Go to and the marker (sourceview_goto.cpp). GotoNext returns the
    // segment it went to, or 0 when no segment qualifies.
    enum : WORD {
        GOTO_UNTRANSLATED = 0x01,
        GOTO_FUZZY = 0x02,
        GOTO_EXACT = 0x04,
        GOTO_TRANSLATED = 0x08,
        GOTO_LONG_STRING = 0x10,
        GOTO_EDITED = 0x20,
    };
    WORD m_wGotoKinds = 0;
    long m_nGotoSegment = 1;
    BOOL m_bGotoForward = TRUE;
    struct GotoDlgDeleter {
        void operator()(CGotoDlg* pDlg) const;
    };
    std::unique_ptr<CGotoDlg, GotoDlgDeleter> m_pGotoDlg;

    long GotoNext(WORD wKinds, int bForward, int bReturnOnly, long nFromSeg);
    virtual void DisplayGotoDialog();
    virtual long GetSegGotoMarker();
    virtual void SetSegGotoMarker(long nSeg);
    virtual void DisplayMarkerPage() {}
    virtual long GetMaxSegments();
    // The caret to the start of segment nSeg's first text item.
    void MoveCaretToSegment(long nSeg);
    afx_msg void OnGoto();
    afx_msg void OnGotoNext();
    afx_msg void OnGotoPrev();
    afx_msg void OnGotoMarker();
    afx_msg void OnMarkGoto();
    afx_msg void OnUpdateGoto(CCmdUI* pCmdUI);
    void OnAlignGoto();
    // The alignment go-to once the number is known (OnAlignGoto asks it).
    void AlignGoto(UINT nSegment);

    // Split and join (sourceview_split.cpp).
    POSITION SplitSegment(long nSeg);
    BOOL JoinSegments(long nFirst, long nLast, POSITION posHint, BOOL bAddSpace);
    afx_msg void OnEditSplitSeg();
    afx_msg void OnEditJoinSeg();
    afx_msg void OnUpdateEditSplitSeg(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditJoinSeg(CCmdUI* pCmdUI);

    // Printing (sourceview_print.cpp): the page table holds, for page p,
    // one more than its last segment (entry 0 is 1).
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void GetClientorPrintRect(RECT* pRect) override;
    // -1 the source column, 1 the translation column, 0 neither.
    virtual int GetPrintSide();
    CRect m_rectPrintPage;
    CRect m_rectPrintColumn;
    std::vector<long> m_arrPageStart;
    int m_nPageCount = 0;
    // ---- end of find, go to, split and print ----

protected:
    std::unique_ptr<CFont> m_apTextFonts[8];
    void DeleteTextFonts();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // ---- end of the block

    // Lays out and draws the shown segments; FALSE (with the workspace
    // colour painted when nothing is loaded) when there is nothing to draw.
    BOOL DrawLoadedSegments(CDC* pDC);

    // Text the view converts or measures goes through the ANSI code page.
    void SetCodePage();

    // The caret's moves: one character stop, across elements of a segment.
    void StepRight(BOOL bWord);
    void StepLeft(BOOL bWord);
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

    // ---- Selection, clipboard, drag and drop, context menu, input method ----
public:
    // The selection: anchor (m_*SelStart) and moving end (m_*SelEnd).
    void NormalizeSelection(POSITION& start, POSITION& end, int& startOffset, int& endOffset);
    void SetSelection(POSITION start, POSITION end, int startOffset, int endOffset);
    void GetSelection(POSITION& start, POSITION& end, int& startOffset, int& endOffset);
    void SetSelection(long first, long last);
    void GetSelection(long& first, long& last);
    BOOL IsSelectionEmpty();
    void InvertSelection(int bClear);
    void RemoveSelections(int bResetCaret);
    void OnLButtonDownSelect(UINT nFlags, CPoint point, int bNoDrag);
    void OnLButtonUpSelect(UINT nFlags, CPoint point);
    void OnMouseMoveSelect(UINT nFlags, CPoint point);
    void SetAutoScrollTimer(CPoint point, int bEnable);
    void OnShiftSelectBefore(UINT nChar);
    void OnShiftSelectAfter(UINT nChar);
    void SelectNum(int nSeg);
    void ShiftSelectNum(int nSeg);
    // Characters (at least 1) the caret moves from nOffset of element pos.

    // One break attribute per character; the caller deletes the array.
    SCRIPT_LOGATTR* GetLogAttrs(POSITION pos, int nLength);
    void OnDblClkSelectWord();
    void SetCaretSegment(int nSeg, int bFromStart);
    BOOL IsVisible(int nSeg);
    void ClearWindow();
    virtual void OnLRButtonDblClk(UINT nFlags, CPoint point);

    // The clipboard: Unicode text and 8-bit text in the conversion code page.
    BOOL CopySelection(int bMultibyteOnly);

    // The selected text; separators CR LF (bLineBreaks) or a space.
    CUString GetSelectedText(int bLineBreaks);
    CUString GetSelectionString();
    static void TrimSelectionString(CUString& text);
    WORD GetSingleSelChar();
    COleDataSource* NewCopyDataSource();
    DWORD OnDragDrop();
    BOOL IsPointInSel(CPoint pt);
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    virtual BOOL CanEditSelection();
    virtual BOOL CanEditCurrent();
    POSITION GetSelStartPos() { return m_posSelStart; }
    POSITION GetSelEndPos() { return m_posSelEnd; }
    void ShowSelection();

    // Commands and small queries.
    BOOL RemoveSelectedFormatting();
    static UINT GetLocaleCodePage();
    BYTE GetCharset();
    virtual void SetTextLockColour(CDC* pDC, long nSeg);
    // In format-paste mode, drops the next formatting to be pasted (the
    // translation view's; other views have none).
    virtual void RemoveNextFormat() {}

    // Input-method composition, written into the caret item as it is typed.
    // Views that edit their text set m_bIMEInView; the others leave
    // composition to the default handling.
    LRESULT OnIMEComposition(HWND hWnd, WORD wChar, LPARAM lFlags);
    LRESULT OnIMENotify(HWND hWnd, WPARAM nCommand, LPARAM lData);
    int IMEGetStart() { return m_nIMEStart; }
    void IMESetStart(int n) { m_nIMEStart = n; }
    int IMEGetEnd() { return m_nIMEEnd; }
    void IMESetEnd(int n) { m_nIMEEnd = n; }
    int IMEGetCursorPos();
    void IMESetCursorPos(int n);
    virtual void IMEDeleteBuffer(int nFrom, int nTo);
    virtual void IMEInsertBuffer(const WCHAR* pText);
    void IMEResetFormatting();
    void IMEChangeFormatting(int nOffset, BYTE bits);
    void IMEHideCaret();
    void IMEShowCaret();

    BOOL m_bWordSelected = FALSE;
    UINT_PTR m_nScrollTimer = 0;
    WORD m_nScrollDir = 0;
    CPoint m_ptScroll;
    POSITION m_posDragStart = NULL;
    POSITION m_posDragEnd = NULL;
    int m_nDragStartOffset = 0;
    int m_nDragEndOffset = 0;
    BOOL m_bDragSource = FALSE;
    BOOL m_bDragVisited = FALSE;
    BOOL m_bDragInside = FALSE;
    BOOL m_bOverwrite = FALSE;
    BOOL m_bIMEInView = FALSE;
    // Every segment view hears of the drags passing over it.
    COleDropTarget m_dropTarget;

protected:
    // Whether the selection may change in format-paint mode: the click
    // form (button down) and the strict form (drags, timer, keys).
    BOOL FmtPaintAllowsClick();
    BOOL FmtPaintAllowsStrict();
    BOOL IsTranView() { return (GetViewType() & VIEW_TRAN) != 0; }
    // The selected text; the walk shared by the text, copy and drag.
    CUString CollectSelection(const WCHAR* pSeparator, BOOL bCodePage);
    void OnAutoScrollTimer(UINT nIDEvent);
    // After a composition step: the undo level of a committed result, the
    // caret's segment repainted, the caret put back.
    void AfterIMEChange(LPARAM lParts);
    // The caret left the composition: the input method drops it, and the
    // text typed so far stays as it is.
    void CancelComposition();

    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCopyMultibyte();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEditCopySrcToTran();
    afx_msg void OnEditCopySrcFrmtToTran();
    afx_msg void OnUpdateEditCopySrcToTran(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopySrcFrmtToTran(CCmdUI* pCmdUI);
    afx_msg void OnDebugCountWords();
    afx_msg void OnUpdateOvrIndicator(CCmdUI* pCmdUI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // The background brushes, made on the first erase.
    std::unique_ptr<CBrush> m_pBkBrush;
    std::unique_ptr<CPen> m_pBkPen;
    afx_msg LRESULT OnImeCompositionMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeNotifyMessage(WPARAM wParam, LPARAM lParam);
    // ---- end of selection block ----

    DECLARE_MESSAGE_MAP()
};
