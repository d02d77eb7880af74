// The termbase's text entry control: a word-wrapping edit control for
// Unicode text in any script, with bold, italic, underline and link runs,
// drawn through a CUniscribeText. Its owner reads the text back as tagged
// text; the control never writes the database.
#pragma once

#include "afxui/afxwin.h"
#include "termbase/ui/uniscribetext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A place in the text: a run of the renderer and an offset in its text.
struct CUEditPos {
    POSITION run = nullptr;
    int offset = 0;
    bool operator==(const CUEditPos&) const = default;
};

class CUEditCtrl;

// The edit control grows to the height of its text, but no window is made
// taller than this, the most a window can measure: a term of millions of
// characters shows its first lines instead of a window, and a drawing
// surface under it, of millions of pixels.
constexpr int kMaxEditWindowHeight = 32767;

// A window that hosts edit controls and moves what lies below one when
// its text grows or shrinks by whole lines.
class IUEditHeightListener {
public:
    virtual ~IUEditHeightListener() = default;
    // delta: new height - old height. A shrinking control has already
    // taken its new height; a growing one takes it afterwards.
    virtual void OnEditHeightChanged(CUEditCtrl* pEdit, DWORD cookie, int newHeight, int delta) = 0;
};

// A host whose read-only edit controls take their values from a list: input
// -method text typed into such a control opens the list instead.
class IUEditValuePicker {
public:
    virtual ~IUEditValuePicker() = default;
    virtual void PickValues() = 0;
};

class CUEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CUEditCtrl)
public:
    CUEditCtrl();
    ~CUEditCtrl() override;

    // The flags of a click a host forwards to place the caret; never a Ctrl+click.
    static constexpr UINT kForwardedClick = 1000;

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    void SetText(const CUString& tagged, long lcid);
    CUString GetTaggedText(long lcid) const;
    CUString GetPlainText(long lcid) const;
    // Binds an outside renderer (not owned) and the window told about
    // height changes.
    void AttachLayout(DWORD cookie, CUniscribeText* pText, CWnd* pNotify);
    void SetNotifyTarget(CWnd* pNotify) { m_pNotify = pNotify; }
    // Lays the text out at width; the bottom of the text.
    int LayoutToWidth(int width);
    void SetCodePage(int codePage, int charSet);
    void ResetPositions();

    void SelectAll();
    // Deletes the selected characters; the run where the deletion began.
    POSITION DeleteSelection();
    void InsertChar(WCHAR ch);
    void InsertText(const CUString& text);
    CUString GetSelectedText() const;
    // Turns the selection into link runs to target.
    void ApplyLink(const CUString& target);

    // The editing commands; the clipboard holds UTF-16 text and text in the
    // code page of the text's language.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    // Gives the first run back the text it had when the focus came.
    void OnEditUndo();
    void OnEditSelectAll();

    void SetEditable(BOOL editable) { m_Editable = editable; }
    BOOL IsEditable() const { return m_Editable; }
    CUniscribeText* GetRenderer() const { return m_pText; }
    CUEditPos GetCaret() const { return m_Caret; }
    CUEditPos GetAnchor() const { return m_Anchor; }
    CUEditPos GetActiveEnd() const { return m_ActiveEnd; }
    BOOL HasSelection() const { return m_Anchor.run != nullptr && m_ActiveEnd.run != nullptr; }
    CPoint GetCaretPoint() const { return m_CaretPoint; }
    BOOL IsComposing() const { return m_CompStart != m_CompEnd; }
    int GetCompositionStart() const { return m_CompStart; }
    int GetCompositionEnd() const { return m_CompEnd; }
    // The mark of a character offset of the caret's run (0 beyond the marks).
    int GetCompositionMark(int offset) const;
    BOOL IsCaretHidden() const { return m_CaretHidden; }
    // Puts the caret at a client point; the keyboard rule keeps a wrapped
    // line's end and the next line's start apart.
    void PlaceCaretAt(int x, int y, BOOL keyboard);

    // Ctrl+click on a link run calls this with the run's target.
    void SetLinkCallback(std::function<void(const CUString&)> handler) { m_LinkHandler = std::move(handler); }
    // Set by Ctrl+Delete for good: the context menu's Undo is greyed then.
    BOOL HasDeletedWord() const { return m_WordDeleted; }
    // Anchor and active end set at different offsets.
    BOOL HasTextSelected() const;
    // Select All has nothing left to add: all of an empty last run is chosen.
    BOOL IsAllSelected() const;
    // MF_GRAYED or MF_ENABLED: the state of an item of the control's menu.
    UINT ContextMenuState(UINT nID) const;
    // Whether the caret's line lies inside the window that scrolls the
    // control (TRUE when nothing scrolls it), and scrolling it there.
    BOOL IsCaretVisible() const;
    void ScrollCaretIntoView();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnImeSetContext(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInputLangChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CUniscribeText& Renderer();
    // Lays the text out again from the first line an edit at pos can
    // change, up to the first rebuilt line that ends as before.
    void Relayout(CUEditPos pos, BOOL deleteRest);
    void Relayout() { Relayout(m_Caret, TRUE); }
    void RelayoutLines(size_t line, POSITION run, int offset, BOOL deleteRest);
    void FullLayout();
    // The bookkeeping of n characters about to go in at pos.
    void NoteInsert(CUEditPos pos, int n);
    void ShiftItemsAfterInsert(POSITION run, size_t line, size_t item, int n);
    CTextLine* FindLine(POSITION run, int offset, size_t& line) const;
    CTextLine* FindRelayoutStart(POSITION run, int offset, size_t& line);
    void ApplyHeight(CDC* pDC, int newHeight);
    void DrawPrompt(CDC* pDC);
    void DrawCompositionMarks(CDC* pDC, const CScriptItem& item, int start, int length);
    // FALSE when an item of the composition is not laid out.
    BOOL DrawComposition(CDC* pDC);
    void RemoveComposition(int start, int end, BOOL layOut);
    void InsertCompositionText(const CUString& text);
    void SetCompositionMarks(int offset, BYTE mark);
    LRESULT HandleComposition(DWORD flags);
    LRESULT HandleImeNotify(WPARAM notification, LPARAM value);
    void PositionCompositionWindow();
    void CancelComposition();
    void ReadImeProperty();
    BOOL HandlesComposition() const;
    void RelayoutComposition();
    void UpdateCaret(BOOL trailing = FALSE);
    void PaintSelection(CDC& dc);
    // Orders two positions in text order; FALSE when a run is not in the list.
    BOOL OrderPositions(CUEditPos& first, CUEditPos& last) const;
    void DeleteRange(CTextRun& run, int from, int to);
    // Removes an emptied run unless it is the only one; the caret goes to
    // the end of the run before it.
    BOOL RemoveIfEmpty(POSITION run);
    void DeleteSelectionAndRelayout();
    void MoveRight();
    void MoveLeft();
    void MoveWord(BOOL forwards);
    void ApplyLinkToRun(POSITION runPos, int from, int to, const CUString& target);
    void MoveHome();
    void MoveEnd();
    BOOL FollowLinkAt(CPoint point);
    CWnd* ScrollingWindow() const;

    std::unique_ptr<CUniscribeText> m_OwnedText;
    CUniscribeText* m_pText = nullptr;
    CWnd* m_pNotify = nullptr;
    DWORD m_Cookie = 0;
    BOOL m_Editable = TRUE;
    BOOL m_WordDeleted = FALSE;
    std::function<void(const CUString&)> m_LinkHandler;
    BOOL m_Focused = FALSE;
    BOOL m_Trailing = FALSE;
    CUEditPos m_Anchor;
    CUEditPos m_ActiveEnd;
    CUEditPos m_Caret{nullptr, -1};
    CUString m_SavedText;
    std::string m_PendingBytes; // a character's first bytes, until it is whole
    CPoint m_CaretPoint;

    // Lines rebuilt by the last relayout: the next painting draws only them.
    struct RepaintRange {
        BOOL active = FALSE;
        size_t first = 0;
        size_t stop = 0; // exclusive; SIZE_MAX: to the last line
    } m_Repaint;

    // The composition of the input method: characters [start, end) of the
    // caret's run, one mark per character offset of that run.
    int m_CompStart = 0;
    int m_CompEnd = 0;
    std::vector<BYTE> m_CompMarks;
    POSITION m_MarksDrawn = nullptr;
    BOOL m_CaretHidden = FALSE;
    DWORD m_ImeProperty = 0;
};
