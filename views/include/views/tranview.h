// CTranView: the editable translation view, the lower pane below the
// source view. It types into the document's translation list through its
// undoable operations, confirms segments with Enter, keeps segments apart
// and locked segments unchanged, colours the number cells by where each
// translation came from, and starts the automatic memory lookup when the
// caret enters a segment.
#pragma once

#include "views/sourceview.h"

#include <memory>

typedef struct HIMC__* HIMC;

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
    // The base behaviour, and a new document is looked up afresh.
    void OnDelete() override;
    // Keys and pastes write only into text of the caret's segment: a caret
    // left on a tag moves to the segment's nearest text item. FALSE, with
    // the caret unmoved, when there is no caret or the segment has no text.
    BOOL CaretToSegmentText();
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

    // One UTF-16 character typed repeat times (the keyboard's and the
    // input method's text arrives here once assembled).
    void OnUChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    BOOL IsOvertype() const { return m_bOverwrite; }
    // The timer of a pending delayed lookup, 0 when none.
    UINT_PTR GetLookupTimer() const { return m_nLookupTimer; }


protected:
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

    // ---- Input-method composition (tranview_ime.cpp), dropping text
    // (tranview_drop.cpp) ----
public:
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    void OnInitialUpdate() override;
    // Puts the input method's composition window at the caret when the
    // input method shows one of its own there.
    void SetIMECompFormPos();
    // The property word of the current input method, and whether it
    // composes in place in the segment.
    DWORD GetIMEProperty() const { return m_dwIMEProperty; }
    BOOL IsIMEInPlace() const;
    UINT GetKeyboardCodePage() const { return m_nKeyboardCP; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnInputLangChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMESetContext(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMEStartComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMECompositionMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMEEndComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMENotifyMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIMEControl(WPARAM wParam, LPARAM lParam);
    // Inserts the dropped text at the caret (moves it within the view).
    BOOL DoPasteDataObject(COleDataObject* pDataObject, DWORD dropEffect);
    // Moves the text dragged within the view to the caret.
    void MoveDDSelection(const WCHAR* pText);

private:
    struct InputContextRelease {
        void operator()(HIMC hIMC) const;
    };
    void ReadIMEProperty();
    // Lays the caret's item out again from a column and repaints it.
    void RedrawCaretItem(int nColumn);
    // The result of a composition typed like keyboard characters, whole.
    void TypeIMEResult();
    std::unique_ptr<HIMC__, InputContextRelease> m_inputContext;
    DWORD m_dwIMEProperty = 0;
    // Case and script conversion (tranview_case.cpp).
public:
    // Converts the selected text by a conversion code (the command id).
    virtual void ChangeCase(DWORD code);
    DWORD GetLastCaseCode() const { return m_dwLastCase; }

protected:
    afx_msg void OnFormatCase(UINT nID);
    afx_msg void OnFormatCaseCycle();
    afx_msg void OnUpdateFormatCase(CCmdUI* pCmdUI, UINT nID);
    afx_msg void OnUpdateFormatCaseAutoMatch(CCmdUI* pCmdUI);

private:
    DWORD m_dwLastCase = (DWORD)-1;
    // The selection and caret as the previous cycle step found them.
    POSITION m_posCycleSelStart = NULL;
    POSITION m_posCycleSelEnd = NULL;
    int m_nCycleSelStart = 0;
    int m_nCycleSelEnd = 0;
    POSITION m_posCycleCaret = NULL;
    int m_nCycleCaret = 0;
    // The document's undo buffer size after the last cycle step, -1 when
    // no cycle runs.
    int m_nCycleUndoSize = -1;
    // ---- end of input-method composition, dropping text and case ----
    // ---- Clipboard, find and segment locking (tranview_clipboard.cpp,
    // tranview_lock.cpp) ----
public:
    // Asks for the document's lock password, or sets it on the first lock;
    // non-zero when the caller may change locks.
    int SetVerifySecurity();
    // Locks (bLock non-zero) or unlocks segments nFrom to nTo in one undo
    // level; nothing when the range leaves the translation.
    void LockRange(int nFrom, int nTo, int bLock);

protected:
    afx_msg void OnEditPaste();
    afx_msg void OnEditPasteMultibyte();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnFind();
    afx_msg void OnFindreplace();
    afx_msg void OnUpdateFindreplace(CCmdUI* pCmdUI);
    afx_msg void OnLockCurSeg();
    afx_msg void OnUnlockCurSeg();
    afx_msg void OnLockSegments();
    afx_msg void OnUnlockSegments();
    afx_msg void OnEditChangePass();
    afx_msg void OnUpdateLockCurSeg(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnlockCurSeg(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLockSegments(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnlockSegments(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditChangePass(CCmdUI* pCmdUI);

private:
    // Paste's common path; bMultibyte takes only the 8-bit text, read in
    // the translation's code page.
    void PasteClipboard(BOOL bMultibyte);
    void LockCurrent(BOOL bLock);
    void LockSegments(BOOL bLock);
    // One segment's lock bit to bLock, keeping the count of locked segments.
    void SetLockBit(int nSeg, BOOL bLock);
    // After lock changes: the highlight goes, views redraw, one undo level.
    void FinishLockChange();
    // ---- end of clipboard, find and segment locking ----

    // ---- Format paste (tranview_fmtpaste.cpp) ----
public:
    // Takes the pending source format out of the translation paragraph.
    void RemoveNextFormat() override;

protected:
    // Pastes (bRemove FALSE) or removes the pending source format over the
    // selection; bClone keeps copies already in the paragraph when cloning
    // is allowed.
    void PasteNextFormat(int bClone, int bRemove);

private:
    struct FormatRange;
    // The triggers' common test: a format is pending, the caret is in the
    // pending format's paragraph and may be edited. An absent selection
    // becomes the caret.
    BOOL PrepareFormatPaste();
    BOOL HasPendingFormat();
    bool FitFormatRange(FormatRange& sel, bool bPair, bool bRemove, bool& bSplit);
    void PastePairFormat(FormatRange& sel, bool bClone, bool bRemove);
    void WidenOverCopiedGroup(FormatRange& sel, POSITION inner, bool bForward);
    void PasteGroupFormat(FormatRange& sel, bool bClone, bool bRemove, bool bSplit);
    // Joins neighbouring text items of one segment in a paragraph.
    void MergeParagraphText(LONG nPara, POSITION posFrom, FormatRange& sel);
    void RefreshPastedSegments(long nFrom, long nTo);
    // ---- end of format paste ----

    // ---- Formatting the selection (tranview_format.cpp) ----
public:
    // Gives the selection the format (0x400, 0x1000 or 0x4000) when the
    // document's state flag of it is on, takes it away when off; one undo
    // level.
    virtual void FormatSelection(DWORD format);
    // The document's three format states and the mask of the format
    // commands, from the selection or the caret.
    void SetFormatButtons();

private:
    struct SelectionRange;
    BOOL GetSelectionEnds(SelectionRange& r);
    void WidenToFormatTags(SelectionRange& r);
    void ApplyFormat(SelectionRange& r, DWORD format, bool bOn);
    // ---- end of formatting the selection ----

    // ---- Spelling (tranview_spell.cpp, tranview_spell_run.cpp) ----
public:
    // One complete check of the translation's spelling from the caret or
    // over the selection, with all its dialogs: through the spelling
    // component when useWordProcessor is non-zero, else the spelling engine.
    void OnCheckSpelling(int useWordProcessor);
    // Makes code ("AM", "GE" ...) the engine's lexicon language.
    void OnUpdateSpellLang(CString code);
    // Offers the language's command only when its lexicons are beside the
    // program, checked when it is the engine's language.
    void OnUpdateSpellLang(CString code, CCmdUI* pCmdUI);

protected:
#define TRANVIEW_DECLARE_SPELL_LANG(Suffix)                                    \
    afx_msg void OnUpdateSpellLang##Suffix();                                  \
    afx_msg void OnUpdateUISpellLang##Suffix(CCmdUI* pCmdUI);
    TRANVIEW_DECLARE_SPELL_LANG(Am)
    TRANVIEW_DECLARE_SPELL_LANG(Br)
    TRANVIEW_DECLARE_SPELL_LANG(Da)
    TRANVIEW_DECLARE_SPELL_LANG(Du)
    TRANVIEW_DECLARE_SPELL_LANG(Fi)
    TRANVIEW_DECLARE_SPELL_LANG(Fr)
    TRANVIEW_DECLARE_SPELL_LANG(Ge)
    TRANVIEW_DECLARE_SPELL_LANG(It)
    TRANVIEW_DECLARE_SPELL_LANG(Nb)
    TRANVIEW_DECLARE_SPELL_LANG(Pb)
    TRANVIEW_DECLARE_SPELL_LANG(Sp)
    TRANVIEW_DECLARE_SPELL_LANG(Sw)
#undef TRANVIEW_DECLARE_SPELL_LANG

private:
    class SpellRun;
    // ---- end of spelling ----

private:
    // Enter: confirms or un-confirms the caret's segment and moves on.
    void ConfirmAndMoveOn();
    // The word deletions of Ctrl+Backspace and Ctrl+Delete.
    void DeleteWord(BOOL bForward);
    // Backspace: the edited item, or NULL when the key stopped; bFmtPaint
    // is set when it emptied an item.
    POSITION Backspace(bool& bFmtPaint, bool& bStop);
    // Delete at the caret, repeat times.
    void DeleteForward(UINT nRepCnt);
    // Sets or clears the format-paint bits of a segment as its text
    // requires; nKnown -1 asks the document. bSetOnly never clears.
    void RefreshFormatPaint(long nSeg, int nKnown, BOOL bSetOnly);
    // The automatic lookup of the segment the caret stands in.
    void RunAutoLookup(long nSeg, BOOL bDelayed);
    void ForgetHitsOfOtherSegment(long nSeg);
    BOOL HasSelection() const;
    // Keeps the caret and the selection ends inside their items' text: an
    // undo or another view may have shortened it since they were placed.
    void ClampToText();
    // Converts the pending bytes and types what they give.
    void TypePendingBytes(UINT nFlags);

    long m_nLastLookupSeg;
    UINT_PTR m_nLookupTimer;
    BOOL m_bCharProduced;
    CString m_strPendingInput;
    UINT m_nKeyboardCP;
    BOOL m_bWordDblClk;
    BOOL m_bSynchronised;
};
