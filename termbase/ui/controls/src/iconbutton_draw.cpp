// Drawing the icon button: face, border, icon, caption and focus.
#include "termbase/ui/iconbutton.h"

#include "afxui/afxgdi.h"
#include "afxui/winicon.h"

namespace {

// Distance from the side edge; used by the two horizontal alignments only.
constexpr int kIconMargin = 3;
constexpr int kFocusInset = 3;

} // namespace

void CIconButton::PaintBackground(CDC* pDC, const CRect& rect, BOOL pressed)
{
    // A transparent button shows the copied pixels in every state; the active and inactive
    // background colours apply only without it.
    if (m_Transparent) {
        if (m_BackgroundDC.m_hDC == nullptr) {
            // The parent's pixels under the button, taken once.
            CWnd* parent = GetParent();
            CRect inParent = rect;
            // A button whose client area starts at (50, 20) in its parent copies from that point,
            // although its own rectangle starts at (0, 0).
            MapWindowPoints(parent, &inParent);
            CDC* parentDC = parent->GetDC();
            m_BackgroundDC.CreateCompatibleDC(parentDC);
            m_Background.CreateCompatibleBitmap(parentDC, rect.Width(), rect.Height());
            // Kept so that the destructor and OnSysColorChange can put it back before the bitmap
            // is deleted.
            m_pOldBackground = m_BackgroundDC.SelectObject(&m_Background);
            m_BackgroundDC.BitBlt(0, 0, rect.Width(), rect.Height(), parentDC, inParent.left, inParent.top, SRCCOPY);
            parent->ReleaseDC(parentDC);
        }
        pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &m_BackgroundDC, 0, 0, SRCCOPY);
        return;
    }
    pDC->FillSolidRect(&rect, m_MouseOnButton || pressed ? m_ActiveBg : m_InactiveBg);
}

// The rectangle is passed by value, because the black frame shrinks it for the border drawn
// inside.
void CIconButton::PaintBorder(CDC* pDC, CRect rect, BOOL pressed, BOOL focused)
{
    if (!m_Flat && (focused || m_IsDefault)) {
        CBrush black(RGB(0, 0, 0));
        pDC->FrameRect(&rect, &black);
        rect.DeflateRect(1, 1);
    }
    // A pressed button is finished here, so neither the raised nor the hover border is drawn over
    // it. Shadow at the top left makes the flat one look sunken.
    if (pressed) {
        if (m_Flat) {
            if (m_DrawBorder)
                pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        } else {
            CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
            pDC->FrameRect(&rect, &shadow);
        }
        return;
    }
    if (!m_Flat) {
        // The classic raised border: highlight and light outside-in on the
        // top and left, dark shadow and shadow on the bottom and right.
        const struct {
            int color;
            int inset;
            bool topLeft;
        } pens[] = {{COLOR_BTNHIGHLIGHT, 0, true}, {COLOR_3DLIGHT, 1, true}, {COLOR_3DDKSHADOW, 0, false},
            {COLOR_BTNSHADOW, 1, false}};
        // Later entries paint over earlier ones, so the bottom-left and top-right corners end up
        // dark. LineTo leaves out its end point, hence the ends one pixel further: with a height
        // of 24 the right edge runs from y 23 towards -1 and so covers row 0.
        for (const auto& p : pens) {
            CPen pen(PS_SOLID, 1, ::GetSysColor(p.color));
            CPen* old = pDC->SelectObject(&pen);
            if (p.topLeft) {
                pDC->MoveTo(rect.left + p.inset, rect.bottom - 1 - p.inset);
                pDC->LineTo(rect.left + p.inset, rect.top + p.inset);
                pDC->LineTo(rect.right - p.inset, rect.top + p.inset);
            } else {
                pDC->MoveTo(rect.left + p.inset, rect.bottom - 1 - p.inset);
                pDC->LineTo(rect.right - 1 - p.inset, rect.bottom - 1 - p.inset);
                pDC->LineTo(rect.right - 1 - p.inset, rect.top - 1 + p.inset);
            }
            // The pen is destroyed at the end of each pass and must not be selected then.
            pDC->SelectObject(old);
        }
    } else if (m_MouseOnButton && m_DrawBorder) {
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
}

// Gives the icon's rectangle for the alignment. The caption's height counts only when the icon
// stands above the text; the side alignments centre it by height alone.
CRect CIconButton::PlaceIcon(const CRect& client, const CRect& caption, BOOL pressed) const
{
    CRect icon(client);
    switch (m_Align) {
    case ST_ALIGN_HORIZ:
        icon.left = client.left + kIconMargin;
        icon.top = client.top + (client.Height() - m_IconHeight) / 2;
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        // With a client width of 100 and an icon 32 wide, the left edge is 100 - 3 - 32 = 65.
        icon.left = client.right - kIconMargin - m_IconWidth;
        icon.top = client.top + (client.Height() - m_IconHeight) / 2;
        break;
    default: // above the caption
        icon.left = client.left + (client.Width() - m_IconWidth) / 2;
        // Icon and caption are centred as one block: height 60, icon 32 and caption 16 leave 12,
        // so the icon starts at 6. Without text it starts at 14.
        icon.top = m_ShowText ? client.top + (client.Height() - m_IconHeight - caption.Height()) / 2
                              : client.top + (client.Height() - m_IconHeight) / 2;
        break;
    }
    icon.right = icon.left + m_IconWidth;
    icon.bottom = icon.top + m_IconHeight;
    // The caption moves by the same pixel, so the whole content seems to be pushed in.
    if (pressed)
        icon.OffsetRect(1, 1);
    return icon;
}

void CIconButton::DrawCaption(CDC* pDC, const CRect& client, const CRect& iconRect, BOOL pressed, BOOL disabled)
{
    CString caption;
    GetWindowText(caption);
    if (!m_ShowText || caption.IsEmpty())
        return;
    CRect area(client);
    // The caption gets the space the icon leaves: right of it, left of it or below it. Without an
    // icon it has the whole client area.
    if (m_hIconIn != nullptr) {
        if (m_Align == ST_ALIGN_HORIZ)
            area.left = iconRect.right;
        else if (m_Align == ST_ALIGN_HORIZ_RIGHT)
            area.right = iconRect.left;
        else
            area.top = iconRect.bottom;
    }
    CRect measured(area);
    // DT_CALCRECT draws nothing; it changes the rectangle to the size of the text.
    pDC->DrawText(caption, &measured, DT_SINGLELINE | DT_CALCRECT);
    CRect centred(measured);
    // Moves the measured text to the middle of its area: from 35 to 100 there are 65 pixels, text
    // 40 wide leaves 25, so it starts at 35 + 12 = 47.
    centred.OffsetRect(area.left + (area.Width() - measured.Width()) / 2 - measured.left,
        area.top + (area.Height() - measured.Height()) / 2 - measured.top);
    if (pressed)
        centred.OffsetRect(1, 1);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Etched look: a light copy one pixel down and to the right, then the shadow-coloured text
    // over it at the proper place. The light one must be drawn first.
    if (disabled) {
        centred.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
        pDC->DrawText(caption, &centred, DT_SINGLELINE | DT_CENTER);
        centred.OffsetRect(-1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
    } else {
        pDC->SetTextColor(m_MouseOnButton || pressed ? m_ActiveFg : m_InactiveFg);
    }
    pDC->DrawText(caption, &centred, DT_SINGLELINE | DT_CENTER);
    pDC->SetBkMode(oldMode);
}

// Paints everything from back to front on each call: background, border, icon, caption, focus. The
// state comes from the draw request, except for the hover, which OnMouseMove keeps in
// m_MouseOnButton.
void CIconButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    const BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const CRect client(lpDIS->rcItem);

    PaintBackground(pDC, client, pressed);
    PaintBorder(pDC, client, pressed, focused);

    CString caption;
    GetWindowText(caption);
    // Measured before the icon is placed, because PlaceIcon needs the caption's height; hidden or
    // empty text counts as zero.
    CRect captionSize(client);
    if (m_ShowText && !caption.IsEmpty())
        pDC->DrawText(caption, &captionSize, DT_SINGLELINE | DT_CALCRECT);
    else
        captionSize.SetRectEmpty();
    CRect iconRect = PlaceIcon(client, captionSize, pressed);
    if (m_hIconIn != nullptr) {
        // A press from the keyboard comes without hover, so pressed alone also selects the active
        // icon.
        const HICON icon = m_MouseOnButton || pressed ? m_hIconIn : m_hIconOut;
        ::DrawStateA(lpDIS->hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, iconRect.left, iconRect.top,
            m_IconWidth, m_IconHeight, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
    } else {
        iconRect.SetRectEmpty();
    }
    DrawCaption(pDC, client, iconRect, pressed, disabled);

    // Flat buttons show the focus only if SetFlatFocus asked for it. DrawFocusRect inverts pixels,
    // so a second call would erase it; the background painted above gives it a fresh start each
    // time.
    if (focused && (!m_Flat || m_DrawFlatFocus)) {
        CRect focus(client);
        focus.DeflateRect(kFocusInset, kFocusInset);
        pDC->DrawFocusRect(&focus);
    }
}
