// The editor's read-only result panes: the memory hits of the current
// segment (CTMView), the termbase hits (CGlossaryView) and the two sides
// of the source comparison (CZoomSourceView1 and CZoomSourceView2). Each
// draws a segment list the document owns and fills; the panes only choose
// the list, its font and code page, the colour of the number cells and
// the update hints they answer. All are created by runtime class, so a
// frame puts them into a splitter pane or swaps them with ReplaceView.
#pragma once

#include "views/sourceview.h"

// View-type bits of the panes (update hints name them).
enum : long { VIEW_COMPARE = 16, VIEW_TMHITS = 64, VIEW_GLOSSARY = 128 };

// The hit panes keep the document's segment positions only while they
// belong to the list: a list refilled under them drops them first.
class CHitPaneView : public CSourceView {
    DECLARE_DYNAMIC(CHitPaneView)
public:
    CUndoSegDataArr* GetSegDataArray() override;
    LOGFONTA& GetLogFont() override;
    DWORD GetCodePage() override;
    CString GetLC() override;

    // Forgets the caret, the selection and the cached layout (the list
    // they point into was refilled).
    void ForgetPositions();

protected:
    CHitPaneView();
    // Repaints after the list changed and sets the scroll range to its
    // segments; returns that count.
    int RefreshList();
    // Whether pos is one of the list's items.
    BOOL IsInList(POSITION pos);
    // Forgets the positions that are no longer in the list; TRUE when it
    // had to.
    BOOL DropStalePositions();

    LOGFONTA m_lfFallback;
};

class CTMView : public CHitPaneView {
    DECLARE_DYNCREATE(CTMView)
public:
    CTMView();

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    void OnSetCaret(int bCancelIME) override;
    long GetViewType() override { return VIEW_TMHITS; }
    int GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int n) override;

    int m_nNumSegs;

protected:
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CGlossaryView : public CHitPaneView {
    DECLARE_DYNCREATE(CGlossaryView)
public:
    CGlossaryView();

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    long GetViewType() override { return VIEW_GLOSSARY; }
    int GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int n) override;
};

// One segment shown line by line in the source font: the document's
// source list here, a difference list in the two derived panes.
class CZoomSourceView : public CSourceView {
    DECLARE_DYNCREATE(CZoomSourceView)
public:
    CZoomSourceView();

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    void ClearSelection(int bMoveCaret) override;
    long GetViewType() override { return VIEW_COMPARE; }

    // Forgets the caret, the selection and the cached layout before the
    // document refills the list.
    void ForgetPositions();
    int GetNumLines() const { return m_nZoomLines; }
    int GetFirstLine() const { return m_nFirstLine; }

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class CZoomSourceView1 : public CZoomSourceView {
    DECLARE_DYNCREATE(CZoomSourceView1)
public:
    CUndoSegList& GetSegList() override;
    CUndoSegDataArr* GetSegDataArray() override { return NULL; }
};

class CZoomSourceView2 : public CZoomSourceView {
    DECLARE_DYNCREATE(CZoomSourceView2)
public:
    CUndoSegList& GetSegList() override;
    CUndoSegDataArr* GetSegDataArray() override { return NULL; }
};
