// CTranView: the editable translation view, the lower pane below the
// source view. It types into the document's translation list through its
// undoable operations, confirms segments with Enter, keeps segments apart
// and locked segments unchanged, colours the number cells by where each
// translation came from, and starts the automatic memory lookup when the
// caret enters a segment.
#pragma once

#include "views/sourceview.h"

class CTranView : public CSourceView {
    DECLARE_DYNCREATE(CTranView)
public:
    CTranView();
    ~CTranView() override;

    // The delayed automatic lookup's timer.
    enum : UINT_PTR { LOOKUP_TIMER = 4 };

    void OnDraw(CDC* pDC) override;
    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    LOGFONTA& GetLogFont() override;
    DWORD GetCodePage() override;
    void OnSetCaret(int bCancelIME) override;
    void InvertPaintSel() override {}
    void NextPaintSel(int) override {}
    long GetViewType() override;
    CUndoSegList& GetUndoSegList() override;
    CString GetLC() override;
    int GetSegNumColour(int nSeg, DWORD* pColour, double* pScore, int n) override;
    void OnLRButtonDown(UINT nFlags, CPoint point) override;
    void OnLRButtonUp(UINT nFlags, CPoint point) override;

    virtual long GetSegGotoMarker();
    virtual void SetSegGotoMarker(long nSeg);
    virtual long GetMaxSegments();
    virtual void SetTextLockColour(CDC* pDC, long nSeg);
    virtual void OnLRButtonDblClk(UINT nFlags, CPoint point);
    // The printing code's side of a pane: 1 for the translation view itself,
    // 0 for the views derived from it.
    virtual int GetPrintSide();
    // 1 when there is the caret and its segment is not locked.
    virtual int CanEditCurrent();
    // Without a selection, CanEditCurrent; with one, 1 when no segment
    // from one end to the other is locked.
    virtual int CanEditSelection();
    // Deletes a non-empty selection with undoable edits; FALSE (and a beep
    // when it may not be edited) when there is nothing to delete.
    virtual BOOL DeleteSelection(BOOL bForward, BOOL bRedraw);

    // One UTF-16 character typed repeat times (the keyboard's and the
    // input method's text arrives here once assembled).
    void OnUChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    BOOL IsOvertype() const { return m_bOvertype; }
    // The segment last looked up automatically, -1 when none.
    long GetLastLookupSegment() const { return m_nLastLookupSeg; }
    // The timer of a pending delayed lookup, 0 when none.
    UINT_PTR GetLookupTimer() const { return m_nLookupTimer; }

    afx_msg void OnUpdateOvrIndicator(CCmdUI* pCmdUI);

protected:
    // The pending bytes of a multibyte character, kept until they convert.
    const CString& PendingInput() const { return m_strPendingInput; }

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Enter: confirms or un-confirms the caret's segment and moves on.
    void ConfirmAndMoveOn();
    // The word deletions of Ctrl+Backspace and Ctrl+Delete.
    void DeleteWord(BOOL bForward);
    // Backspace: the edited item, or NULL when the key stopped.
    POSITION Backspace(int& nFmtPaint, bool& bStop);
    // Delete at the caret, repeat times.
    void DeleteForward(UINT nRepCnt);
    // Sets or clears the format-paint bits of a segment as its text
    // requires; nKnown -1 asks the document. bSetOnly never clears.
    void RefreshFormatPaint(long nSeg, int nKnown, BOOL bSetOnly);
    // The automatic lookup of the segment the caret stands in.
    void RunAutoLookup(long nSeg, BOOL bDelayed);
    void ForgetHitsOfOtherSegment(long nSeg);
    BOOL HasSelection() const;
    // Converts the pending bytes and types what they give.
    void TypePendingBytes(UINT nFlags);

    long m_nLastLookupSeg;
    UINT_PTR m_nLookupTimer;
    BOOL m_bCharProduced;
    CString m_strPendingInput;
    UINT m_nKeyboardCP;
    BOOL m_bOvertype;
    BOOL m_bWordDblClk;
    BOOL m_bSynchronised;
    BOOL m_bDragOver;
};
