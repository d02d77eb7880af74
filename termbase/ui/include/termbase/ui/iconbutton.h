// A push button that shows an icon beside or above its caption. It can be
// drawn flat (a border only while the pointer is over it), highlights
// itself while hovered, carries a tool tip, and can show its parent's
// background through its face.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/commctrls.h"
#include "afxui/controls.h"

class CIconButton : public CButton {
    DECLARE_DYNAMIC(CIconButton)
public:
    enum Align {
        ST_ALIGN_HORIZ = 0,
        ST_ALIGN_VERT = 1,
        ST_ALIGN_HORIZ_RIGHT = 2
    };

    CIconButton();
    ~CIconButton() override;

    using CButton::Create;
    // Always owner-drawn.
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The button owns the icons from now on; hIconOut defaults to hIconIn
    // (shown while hovered or pressed).
    void SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
    void SetAlign(int align);
    int GetAlign() const { return m_Align; }
    void SetFlat(BOOL flat = TRUE);
    BOOL GetFlat() const { return m_Flat; }
    void DrawBorder(BOOL enable = TRUE);
    void SetShowText(BOOL show = TRUE);
    BOOL GetShowText() const { return m_ShowText; }
    void SetFlatFocus(BOOL drawFocus, BOOL repaint = FALSE);
    void SetInactiveBgColor(COLORREF color, BOOL repaint = TRUE);
    void SetInactiveFgColor(COLORREF color, BOOL repaint = TRUE);
    void SetActiveBgColor(COLORREF color, BOOL repaint = TRUE);
    void SetActiveFgColor(COLORREF color, BOOL repaint = TRUE);
    COLORREF GetInactiveBgColor() const { return m_InactiveBg; }
    COLORREF GetActiveBgColor() const { return m_ActiveBg; }
    void SetTransparent(BOOL transparent = TRUE) { m_Transparent = transparent; }
    void SetTooltipText(LPCSTR text, BOOL activate = TRUE);
    // The mouse cursor over the button, from a cursor resource; -1 gives
    // the button the cursor of its class again. FALSE when there is no such cursor.
    BOOL SetBtnCursor(int nCursorId = -1);
    HCURSOR GetBtnCursor() const { return m_hCursor; }
    CToolTipCtrl* GetToolTip() { return m_ToolTip.m_hWnd != nullptr ? &m_ToolTip : nullptr; }

    BOOL IsHovered() const { return m_MouseOnButton; }
    SIZE GetIconSize() const { return SIZE{m_IconWidth, m_IconHeight}; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

private:
    void FreeIcons();
    void EndHover();
    void PaintBackground(CDC* pDC, const CRect& rect, BOOL pressed);
    void PaintBorder(CDC* pDC, CRect rect, BOOL pressed, BOOL focused);
    CRect PlaceIcon(const CRect& client, const CRect& caption, BOOL pressed) const;
    void DrawCaption(CDC* pDC, const CRect& client, const CRect& iconRect, BOOL pressed, BOOL disabled);

    CToolTipCtrl m_ToolTip;
    int m_Align = ST_ALIGN_HORIZ;
    BOOL m_ShowText = TRUE;
    BOOL m_Flat = TRUE;
    BOOL m_DrawBorder = TRUE;
    BOOL m_MouseOnButton = FALSE;
    BOOL m_DrawFlatFocus = FALSE;
    HCURSOR m_hCursor = nullptr;
    HICON m_hIconIn = nullptr;
    HICON m_hIconOut = nullptr;
    int m_IconWidth = 0;
    int m_IconHeight = 0;
    BOOL m_IsDefault = FALSE;
    // The parent's pixels under the button, for the transparent look.
    CDC m_BackgroundDC;
    CBitmap m_Background;
    CBitmap* m_pOldBackground = nullptr;
    COLORREF m_InactiveBg;
    COLORREF m_InactiveFg;
    COLORREF m_ActiveBg;
    COLORREF m_ActiveFg;
    BOOL m_Transparent = FALSE;
};
